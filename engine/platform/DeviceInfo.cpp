/*
 * Answers questions about the machine by preferring a usable configured or firmware value and
 * falling back to something fixed or measured. The memory override and both names from the
 * settings are read from Config::Main() on each call, so a later change there shows up in the next
 * answer.
 */
#include "engine/platform/DeviceInfo.h"

#include <unistd.h>

#include <charconv>

#include "engine/core/Log.h"
#include "engine/platform/Config.h"
#include "engine/platform/FileRead.h"

namespace ss {

int64_t DeviceInfo::MemoryMegabytes() {
  const std::string& setting = Config::Main().Get(Config::Key::DeviceMemoryMb);
  if (setting.empty()) return InstalledMemoryMegabytes();
  int64_t megabytes = 0;
  // from_chars skips no blanks and reports overflow as an error. The `end` test rejects trailing
  // text: "4096" passes, "4096 MB" stops at the blank and falls back.
  const auto [end, error] = std::from_chars(setting.data(), setting.data() + setting.size(), megabytes);
  if (error == std::errc() && end == setting.data() + setting.size() && megabytes > 0) return megabytes;
  Log::Warn("setting deviceMemoryMb is \"" + setting +
            "\", not a positive whole number of MiB; using the installed memory instead");
  return InstalledMemoryMegabytes();
}

int64_t DeviceInfo::InstalledMemoryMegabytes() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) {
    Log::Warn("the system does not report its memory size; treating it as unknown");
    return 0;
  }
  // Widened before multiplying, so the byte count fits where long has 32 bits: 4194304 pages of
  // 4096 bytes give 16384 MiB.
  return static_cast<int64_t>(pages) * pageSize / (1024 * 1024);
}

std::string DeviceInfo::ProductName(const std::filesystem::path& source) {
  const std::string name = ReadFileBytes(source).value_or("");
  const char* blanks = " \t\r\n\v\f";
  size_t first = name.find_first_not_of(blanks);
  if (first == std::string::npos) return "Desktop";
  // For " Model X\n" the first and last non-blank are at 1 and 7, so 7 characters are kept.
  return name.substr(first, name.find_last_not_of(blanks) - first + 1);
}

std::string DeviceInfo::AppName() { return Config::Main().Get(Config::Key::ProductName); }

std::string DeviceInfo::PackageId() { return Config::Main().Get(Config::Key::PackageId); }

}  // namespace ss
