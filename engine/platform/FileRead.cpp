/*
 * Reads a regular file into a string through C streams and reports failure as nullopt with a
 * reason. The file type is checked before opening, and the closer ends an opened stream on every
 * return path.
 */
#include "engine/platform/FileRead.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace ss {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

std::optional<std::string> Fail(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file, std::string* why) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status))
    return Fail(why, ec && ec != std::errc::no_such_file_or_directory ? ec.message() : "it does not exist");
  if (std::filesystem::is_directory(status)) return Fail(why, "it is a directory");
  // Opening a named pipe, for one, could block until a writer appears.
  if (!std::filesystem::is_regular_file(status)) return Fail(why, "it is not a regular file");
  std::unique_ptr<std::FILE, FileCloser> in(std::fopen(file.c_str(), "rb"));
  if (!in) return Fail(why, std::strerror(errno));
  std::string bytes;
  char chunk[1 << 16];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, in.get())) > 0) bytes.append(chunk, got);
  // fread returns 0 both at the end and on an error, and only ferror tells them apart.
  if (std::ferror(in.get())) return Fail(why, std::strerror(errno));
  return bytes;
}

}  // namespace ss
