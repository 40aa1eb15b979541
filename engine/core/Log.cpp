#include "engine/core/Log.h"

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
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

void Write(const std::string& line) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.echo) std::cerr << line << '\n';
  if (s.file.is_open()) s.file << line << std::endl;
  s.lines.push_back(line);
  if (s.lines.size() > kKeptLines) s.lines.pop_front();
}

}  // namespace

void Log::Info(const std::string& line) { Write(line); }
void Log::Warn(const std::string& line) { Write("warning: " + line); }
void Log::Error(const std::string& line) { Write("error: " + line); }

void Log::SetFile(const std::filesystem::path& file) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  if (file.empty()) return;
  s.file.open(file, std::ios::app);
  if (!s.file.is_open())
    std::cerr << "warning: cannot write the log file " << file << "; logging to stderr only\n";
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

void Log::Clear() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
}

}  // namespace ss
