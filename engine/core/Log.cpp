/*
 * Sends each line through Write to stderr, the log file and a bounded list in memory, all held in
 * a single LogState. The public functions that touch this state lock its mutex themselves, while
 * Info, Warn and Error leave that to Write.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>

namespace ss {
namespace {

constexpr size_t kKeptLines = 10000;

struct LogState {
  std::mutex mutex;
  std::deque<std::string> lines;
  std::ofstream file;
  std::filesystem::path path;
  std::uintmax_t size = 0;
  std::uintmax_t rotateBytes = Log::kRotateBytes;
  bool echo = true;
};

// Never destroyed: objects torn down at exit (a scene still loaded, a static registry) may still log.
LogState& State() {
  static LogState* state = new LogState;
  return *state;
}

// Keeps one older file beside the current one; called with the mutex held.
void Rotate(LogState& s) {
  // Closed first because some systems refuse to rename an open file. Reopening truncates, so the
  // size starts from zero even when the rename failed. Trouble goes straight to std::cerr, as
  // Log::Warn would lock the held mutex again.
  s.file.close();
  std::error_code ec;
  std::filesystem::rename(s.path, s.path.string() + ".1", ec);
  s.file.open(s.path, std::ios::trunc);
  s.size = 0;
  if (ec || !s.file.is_open())
    std::cerr << "warning: cannot rotate the log file " << s.path << " (" << ec.message() << ")\n";
}

void Write(const std::string& line) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.echo) std::cerr << line << '\n';
  if (s.file.is_open()) {
    s.file << line << std::endl;
    // Counts the newline too. The check follows the write, so a line is not split between two
    // files, and the last one may pass the limit.
    s.size += line.size() + 1;
    if (s.size >= s.rotateBytes) Rotate(s);
  }
  s.lines.push_back(line);
  if (s.lines.size() > kKeptLines) s.lines.pop_front();
}

}  // namespace

void Log::Info(const std::string& line) { Write(line); }
void Log::Warn(const std::string& line) { Write("warning: " + line); }
void Log::Error(const std::string& line) { Write("error: " + line); }

void Log::SetFile(const std::filesystem::path& file, std::uintmax_t rotateBytes) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  s.path = file;
  // With 0, even an empty new file would count as full below and be rotated.
  s.rotateBytes = std::max<std::uintmax_t>(rotateBytes, 1);
  if (file.empty()) return;
  s.file.open(file, std::ios::app);
  if (!s.file.is_open()) {
    std::cerr << "warning: cannot write the log file " << file << "; logging to stderr only\n";
    return;
  }
  std::error_code ec;
  s.size = std::filesystem::file_size(file, ec);
  if (ec) s.size = 0;
  if (s.size >= s.rotateBytes) Rotate(s);
}

void Log::SetEcho(bool echo) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

std::vector<std::string> Log::Lines() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return {s.lines.begin(), s.lines.end()};
}

bool Log::Contains(const std::string& text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  for (const std::string& line : s.lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

std::string Log::Quote(std::string_view value, size_t maxBytes) {
  // If the first byte left out continues a UTF-8 character (10xxxxxx), the cut moves back to that
  // character's start: for the bytes C3 A9, maxBytes 1 keeps 0 bytes rather than a lone C3.
  size_t kept = std::min(value.size(), maxBytes);
  while (kept > 0 && kept < value.size() && (static_cast<unsigned char>(value[kept]) & 0xC0) == 0x80) --kept;
  std::string out = "\"";
  for (const char ch : value.substr(0, kept)) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters.
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (ch == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7F) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += ch;
    }
  }
  out += '"';
  if (kept < value.size()) out += "\u2026 (" + std::to_string(value.size()) + " bytes in all)";
  return out;
}

void Log::Clear() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
}

}  // namespace ss
