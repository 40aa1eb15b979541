#pragma once
#include <algorithm>

#include "engine/core/Math.h"

namespace ss {

/// The design size every UiRect is written in, reference pixels (a portrait phone).
inline constexpr Vec2 kCanvasReference{1080.f, 1920.f};

/// Window pixels per reference pixel for a window of `windowSize` pixels: the design fitted inside the
/// window, min(w / 1080, h / 1920).
inline float CanvasScale(Vec2 windowSize) {
  return std::min(windowSize.x / kCanvasReference.x, windowSize.y / kCanvasReference.y);
}

}  // namespace ss

// Fitting, not filling, keeps a fixed-size element on screen on a wider or taller phone; the spare
// length on the other axis goes to stretching anchors. Everything that lines up with the canvas (the
// banner strip, the play framing) scales by this one rule.
