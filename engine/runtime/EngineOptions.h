#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/WindowSize.h"

namespace ss {

/// How the frames are produced.
enum class RunMode {
  Headless,   // no renderer, null audio, exact fixed frame steps
  Offscreen,  // real rendering without a display, exact fixed frame steps
  Windowed,   // a window with mouse and touch, frames paced to the target rate
};

/// What the engine is started with.
struct EngineOptions {
  RunMode mode = RunMode::Headless;
  /// Data folder for the preference store and the log; empty: the platform's default.
  std::filesystem::path dataDir;
  /// Keep the preference store in memory (tests): nothing is read from or written to disk.
  bool inMemoryPrefs = false;
  /// Seed of the shared random generator; empty: seeded from entropy.
  std::optional<uint64_t> seed;
  /// Where the shipped assets are.
  std::filesystem::path assetsDir;
  /// Unpaced runs (the program's headless and offscreen modes): each frame waits for the HTTP requests in
  /// flight to finish or time out, so the network takes no game time and a replay repeats at any load.
  bool waitForNetwork = false;
  /// Window size in pixels (portrait).
  int width = kWindowSize.x;
  int height = kWindowSize.y;
};

}  // namespace ss
