#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/BannerSlot.h"
#include "engine/render/RenderFrame.h"

namespace ss {

/// Appends the bottom strip showing `banner` to `ui`, full width and BannerStripPixels high, over
/// everything a scene draws. `sprite` turns a procedural image name into a texture. Once per frame.
void AppendBannerStrip(const ShownBanner& banner, Vec2 screen,
                       const std::function<TextureHandle(const std::string&)>& sprite,
                       std::vector<UiElement>& ui);

}  // namespace ss
