/*
 * Finds and creates the game's data folder, then reads and writes whole files in it. Open builds a
 * DataFolder from the path that ResolvePath picks, and the chosen one is shared through SetMain
 * and Main. Reads and writes both pass their name through PathOf first, so a rejected name never
 * reaches the file system. A write goes to a temporary file that is renamed over the target only
 * once its bytes are flushed.
 */
#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/FileRead.h"

namespace ss {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderName = "shadowstep";

std::string Errno() { return std::strerror(errno); }

// Writes all of `bytes` to `fd`, retrying short writes and interruptions.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    // A signal arriving before any byte was written is no failure; the same bytes are tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

namespace {
std::optional<DataFolder>& MainFolder() {
  static std::optional<DataFolder> folder;
  return folder;
}
}  // namespace

const DataFolder* DataFolder::Main() { return MainFolder() ? &*MainFolder() : nullptr; }

void DataFolder::SetMain(std::optional<DataFolder> folder) { MainFolder() = std::move(folder); }

std::optional<fs::path> DataFolder::ResolvePath(const fs::path& explicitDir) {
  std::error_code ec;
  if (!explicitDir.empty()) {
    fs::path absolute = fs::absolute(explicitDir, ec);
    return ec ? explicitDir : absolute;
  }
  // The XDG rules say a relative value is invalid and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / kFolderName;
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / kFolderName;
  return std::nullopt;
}

std::optional<DataFolder> DataFolder::Open(const fs::path& explicitDir) {
  std::optional<fs::path> root = ResolvePath(explicitDir);
  if (!root) {
    Log::Error("cannot find a data folder: set HOME or XDG_DATA_HOME, or pass --data-dir DIR");
    return std::nullopt;
  }
  std::error_code ec;
  fs::create_directories(*root, ec);
  if (ec || !fs::is_directory(*root, ec)) {
    Log::Error("cannot create the data folder " + root->string() + " (" + ec.message() +
               "); pass --data-dir with a writable folder");
    return std::nullopt;
  }
  return DataFolder(root->lexically_normal());
}

std::optional<fs::path> DataFolder::PathOf(const std::string& relativeName) const {
  fs::path name = fs::path(relativeName).lexically_normal();
  // A name with a NUL would be cut short at the system call, "saves/" names no file, and "." is
  // the folder itself.
  bool escapes = relativeName.empty() || relativeName.find('\0') != std::string::npos ||
                 name.has_root_path() || !name.has_filename() || name.filename() == ".";
  // Tests the raw name, since normalizing folds "a/../b" to "b" and would hide the dots.
  for (const fs::path& part : fs::path(relativeName)) escapes = escapes || part == "..";
  if (escapes) {
    Log::Warn("refusing data file name '" + relativeName +
              "': use a relative file name inside the data folder, without '..'");
    return std::nullopt;
  }
  return root_ / name;
}

bool DataFolder::WriteWholeFile(const std::string& relativeName, std::string_view bytes) const {
  std::optional<fs::path> target = PathOf(relativeName);
  if (!target) return false;
  std::error_code ec;
  fs::create_directories(target->parent_path(), ec);
  static std::atomic<unsigned> counter{0};
  // Next to the target, so the rename stays within one file system; the process id and counter
  // keep concurrent writers on separate files.
  fs::path temp = target->string() + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  // The flush must come before the rename, or a crash could leave the new name on incomplete data.
  bool ok = fd >= 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // Taken at once, because close and unlink below can overwrite errno.
  std::string failure = ok ? "" : Errno();
  // An open descriptor is closed even after a failure, but its error counts only if nothing failed
  // earlier, which keeps the first reason.
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    failure = Errno();
  }
  if (ok && ::rename(temp.c_str(), target->c_str()) != 0) {
    ok = false;
    failure = Errno();
  }
  if (!ok) {
    ::unlink(temp.c_str());
    Log::Error("cannot save " + target->string() + " (" + failure +
               "); check free disk space and the data folder's permissions");
  }
  return ok;
}

std::optional<std::string> DataFolder::ReadWholeFile(const std::string& relativeName) const {
  std::optional<fs::path> file = PathOf(relativeName);
  std::error_code ec;
  if (!file || !fs::exists(*file, ec)) return std::nullopt;
  std::string why;
  std::optional<std::string> bytes = ReadFileBytes(*file, &why);
  if (!bytes) Log::Warn("cannot read " + file->string() + " (" + why + "); check that it is a readable file");
  return bytes;
}

}  // namespace ss
