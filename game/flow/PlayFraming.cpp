/*
 * Computes the window area left for the arena between the HUD bar and the banner strip.
 */
#include "game/flow/PlayFraming.h"

#include <algorithm>

#include "engine/ui/BannerStrip.h"

namespace ss {

Rect PlayFraming::PlayArea(Vec2 windowSize) {
  const glm::ivec2 size{static_cast<int>(windowSize.x), static_cast<int>(windowSize.y)};
  // The tighter axis sets the scale: 540 x 960 gives 0.5, an 80-pixel bar and a top edge at 880.
  const float scale = std::min(windowSize.x / 1080.f, windowSize.y / 1920.f);
  return Rect{{0.f, BannerStripPixels(size)}, {windowSize.x, windowSize.y - kHudBarReferenceHeight * scale}};
}

}  // namespace ss
