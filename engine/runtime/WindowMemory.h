#pragma once
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/WindowSize.h"

namespace ss {

/// Where and how big the game's window was, kept in the preference store between runs.
struct WindowPlacement {
  /// Top-left corner on the desktop, screen coordinates; empty: centred.
  std::optional<glm::ivec2> position;
  /// Client size, screen coordinates [limit: 200 .. 8192 per side].
  glm::ivec2 size{kWindowSize};
  bool fullscreen = false;

  /// The placement saved by the last windowed run, or `fallbackSize` centred when none was saved; a
  /// saved size or position out of bounds is dropped with a log line.
  static WindowPlacement Remembered(glm::ivec2 fallbackSize);
  /// Saves this placement for the next run.
  void Remember() const;
};

}  // namespace ss
