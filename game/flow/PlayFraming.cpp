/*
 * Bounds the arena view by the banner strip's pixels below and the HUD's 160 reference units,
 * scaled by CanvasScale, above.
 */
#include "game/flow/PlayFraming.h"

#include "engine/ui/BannerStrip.h"
#include "engine/ui/CanvasScale.h"

namespace ss {

Rect PlayFraming::PlayArea(Vec2 windowSize) {
  const glm::ivec2 size{static_cast<int>(windowSize.x), static_cast<int>(windowSize.y)};
  return Rect{{0.f, BannerStripPixels(size)},
              {windowSize.x, windowSize.y - kHudBarReferenceHeight * CanvasScale(windowSize)}};
}

}  // namespace ss
