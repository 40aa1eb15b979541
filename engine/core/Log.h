#pragma once
#include <filesystem>
#include <string>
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
  /// Appends every later line to `file` (created if missing); an empty path stops file output.
  static void SetFile(const std::filesystem::path& file);
  /// Turns the stderr echo on or off (on by default).
  static void SetEcho(bool echo);
  /// The kept lines, oldest first [limit: the newest 10,000].
  static std::vector<std::string> Lines();
  /// Whether any kept line contains `text`.
  static bool Contains(const std::string& text);
  /// Forgets the kept lines (the file is left as it is).
  static void Clear();
};

}  // namespace ss
