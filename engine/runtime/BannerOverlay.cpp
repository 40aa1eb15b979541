/*
 * Lays out the banner strip as quads and texts in pixels with a top-left origin, appended after
 * whatever the UI list already holds. Sizes derive from the strip height. A cursor moves right
 * past the badges, the button is anchored to the right edge, and the two text lines share the
 * width left between them.
 */
#include "engine/runtime/BannerOverlay.h"

#include <algorithm>

#include "engine/ui/BannerStrip.h"

namespace ss {
namespace {

UiQuad Quad(PixelRect rect, Vec4 color, TextureHandle texture = {}) {
  UiQuad q;
  q.rect = rect;
  q.color = color;
  q.texture = texture;
  return q;
}

UiText Label(const std::string& text, PixelRect rect, float pixels, Vec4 color, bool bold, float alignX) {
  UiText t;
  t.text = text;
  t.rect = rect;
  // Rounds to the nearest whole pixel but never below 1: 12.6 becomes 13, and 0.3 becomes 1.
  t.pixelSize = std::max(1, static_cast<int>(pixels + 0.5f));
  t.color = color;
  t.bold = bold;
  t.alignment = {alignX, 0.5f};
  return t;
}

}  // namespace

void AppendBannerStrip(const ShownBanner& banner, Vec2 screen,
                       const std::function<TextureHandle(const std::string&)>& sprite,
                       std::vector<UiElement>& ui) {
  const BannerCreative& c = banner.creative;
  const float h = BannerStripPixels({static_cast<int>(screen.x), static_cast<int>(screen.y)});
  if (h <= 0.f) return;
  const float top = screen.y - h, w = screen.x, pad = h * 0.14f;
  const Vec4 dark{0.05f, 0.06f, 0.09f, 1.f};
  ui.emplace_back(Quad({0.f, top, w, h}, c.background));
  ui.emplace_back(Quad({0.f, top, w, std::max(1.f, h * 0.04f)}, c.accent));

  // Skin badges on the left, each a coloured disc in a dark ring.
  const float badge = h * 0.5f;
  // 0.14 h of padding plus 0.22 h gives 0.36 h, the right edge of the "Ad" mark (0.04 h + 0.32 h).
  float x = pad + h * 0.22f;
  for (size_t i = 0; i < std::min<size_t>(c.swatches.size(), 3); ++i) {
    const float y = top + (h - badge) * 0.5f;
    ui.emplace_back(Quad({x - 2.f, y - 2.f, badge + 4.f, badge + 4.f}, dark, sprite("circle")));
    ui.emplace_back(Quad({x, y, badge, badge}, c.swatches[i], sprite("circle")));
    // The step is shorter than a badge, so neighbours overlap: at h = 100 a badge is 50 wide and
    // the step is 39.
    x += badge * 0.78f;
  }
  // Adds the 0.22 of a badge that the last step fell short, so the text starts one padding after
  // the last badge.
  if (!c.swatches.empty()) x += badge * 0.22f + pad;

  const float buttonW = h * 1.45f, buttonH = h * 0.52f;
  const PixelRect button{w - pad - buttonW, top + (h - buttonH) * 0.5f, buttonW, buttonH};
  ui.emplace_back(Quad(button, c.accent, sprite("rounded")));
  ui.emplace_back(Label(c.action, button, buttonH * 0.48f, dark, true, 0.5f));

  // On a narrow screen the difference can turn negative; the text rect keeps at least 1 pixel.
  const float textW = std::max(1.f, button.x - pad - x);
  ui.emplace_back(Label(c.headline, {x, top + h * 0.16f, textW, h * 0.4f}, h * 0.26f, Vec4(1.f), true, 0.f));
  ui.emplace_back(Label(c.tagline, {x, top + h * 0.54f, textW, h * 0.3f}, h * 0.2f,
                        Vec4(0.78f, 0.82f, 0.9f, 1.f), false, 0.f));
  // The small "Ad" mark that every banner carries, in the top left corner.
  const PixelRect mark{h * 0.04f, top + h * 0.08f, h * 0.32f, h * 0.2f};
  ui.emplace_back(Quad(mark, Vec4(0.f, 0.f, 0.f, 0.55f), sprite("rounded")));
  ui.emplace_back(Label("Ad", mark, h * 0.15f, Vec4(1.f), true, 0.5f));
}

}  // namespace ss
