#pragma once
#include "engine/core/Math.h"

namespace ss {

/// The phone-shaped portrait window the game is made for, in pixels: windows open at this size, and
/// replays and recordings are written in its pixels.
inline constexpr glm::ivec2 kWindowSize{540, 960};

}  // namespace ss
