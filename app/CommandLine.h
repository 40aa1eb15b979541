#pragma once
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/runtime/EngineOptions.h"

namespace ss {

/// The parsed command line of the shadowstep executable.
struct CommandLine {
  EngineOptions engine;
  std::string scene;         // empty: the first registered scene
  std::optional<int> level;  // stored under "CurrentLevel" before the first scene
  std::vector<std::pair<std::string, std::variant<int, std::string>>> prefs;  // --pref KEY=VALUE, in order
  int frames = 0;  // 0: until the window closes or autoplay ends
  bool autoplay = false;
  bool help = false;
  std::string screenshot;
  std::string report;
  std::string replay;  // pointer script fed as input
  std::string record;  // pointer script written from the session

  /// Parses argv; on a bad option returns the one-line reason instead.
  static std::variant<CommandLine, std::string> Parse(const std::vector<std::string>& args);
  /// The usage text of --help.
  static const char* Usage();
};

}  // namespace ss
