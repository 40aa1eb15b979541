#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ss {

/// The engine's log: every line goes to stderr, to the log file when one is set, and to a bounded
/// in-memory list that reports and tests read. Safe to call from any thread.
class Log {
 public:
  /// Writes an informational line.
  static void Info(const std::string& line);
  /// Writes a warning line, prefixed "warning: ".
  static void Warn(const std::string& line);
  /// Writes an error line, prefixed "error: ".
  static void Error(const std::string& line);
  /// Size at which the log file is rotated by default, bytes.
  static constexpr std::uintmax_t kRotateBytes = 4u << 20;
  /// Appends every later line to `file` (created if missing); an empty path stops file output. Once the
  /// file reaches `rotateBytes` it is renamed to "<file>.1", replacing the older one, and a fresh file
  /// starts: the log never takes more than about twice that.
  static void SetFile(const std::filesystem::path& file, std::uintmax_t rotateBytes = kRotateBytes);
  /// Turns the stderr echo on or off (on by default).
  static void SetEcho(bool echo);
  /// The kept lines, oldest first [limit: the newest 10,000].
  static std::vector<std::string> Lines();
  /// Whether any kept line contains `text`.
  static bool Contains(const std::string& text);
  /// Forgets the kept lines (the file is left as it is).
  static void Clear();
  /// Bytes of a value that Quote keeps.
  static constexpr size_t kQuoteBytes = 120;
  /// `value` for a log line: in double quotes, quotes, backslashes and control characters escaped, cut
  /// after `maxBytes` bytes (at a character boundary) with its whole length noted, so that a saved or
  /// outside value can neither break nor bloat the line.
  static std::string Quote(std::string_view value, size_t maxBytes = kQuoteBytes);
};

}  // namespace ss
