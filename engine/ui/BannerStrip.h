#pragma once
#include "engine/core/Math.h"
#include "engine/ui/CanvasScale.h"

namespace ss {

/// Height of the strip along the bottom edge of the window that is kept for a banner, in reference
/// units of the 1080 x 1920 canvas design (75 window pixels at 540 x 960). Play framing and the HUD
/// stay above it whether or not a banner is shown, so a banner never covers play.
inline constexpr float kBannerStripReferenceHeight = 150.f;

/// The banner strip's height in window pixels for a window of `windowSize` pixels, scaled as a
/// canvas scales its design (CanvasScale).
inline float BannerStripPixels(glm::ivec2 windowSize) {
  return kBannerStripReferenceHeight * CanvasScale(Vec2{windowSize});
}

}  // namespace ss
