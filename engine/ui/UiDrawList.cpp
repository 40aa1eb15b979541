/*
 * Flattens a scene's UI into draw commands in walk order. `QuadOf` and `LabelOf` fill what is
 * particular to an image or a text; the collecting loop then adds the rect, colour, opacity and
 * sort order both share.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/UiRegistry.h"
#include "engine/ui/UiWalk.h"

namespace ss {
namespace {

UiDrawCommand QuadOf(const Image& image, Vec2 scale) {
  UiDrawCommand c;
  c.kind = UiDrawCommand::Kind::Quad;
  c.radial = image.fillMethod() == FillMethod::Radial360;
  c.fillAmount = c.radial ? image.fillAmount() : 1.f;
  c.sprite = image.sprite();
  c.texture = image.texture();
  c.corner = image.corner() * std::min(scale.x, scale.y);
  return c;
}

UiDrawCommand LabelOf(const Text& text, const ui::UiFrame& frame) {
  UiDrawCommand c;
  c.kind = UiDrawCommand::Kind::Text;
  c.text = text.text();
  const Vec2 scale = frame.scale;
  const bool scaled = scale.x > 0.f && scale.y > 0.f;
  // The rect is in window pixels but fitting works in reference pixels, hence the division, which
  // a zero scale must not reach. At scale 0.5 a 100 x 50 rect is a 200 x 100 box, and a size 40
  // label that fits it draws at 20.
  c.fontPixels = (scaled ? text.FittedFontSize(frame.rect.size() / scale) : text.fontSize()) * scale.y;
  c.align = text.alignment();
  c.bold = text.bold();
  return c;
}

}  // namespace

void CollectUiDrawList(const Scene& scene, std::vector<UiDrawCommand>& out) {
  out.clear();
  ui::WalkUi(scene, [&](const ui::UiNode& node) {
    if (node.alpha <= 0.f) return false;
    const ui::UiParts* parts = ui::UiRegistry::PartsOf(*node.object);
    if (!parts) return true;
    for (const UiGraphic* graphic : parts->graphics) {
      if (graphic->kind() == UiGraphic::Kind::Image) {
        out.push_back(QuadOf(static_cast<const Image&>(*graphic), node.frame.scale));
      } else {
        const auto& text = static_cast<const Text&>(*graphic);
        if (text.text().empty()) continue;
        out.push_back(LabelOf(text, node.frame));
      }
      // Empty texts have already been skipped, so the last command is the one just pushed for this
      // graphic.
      UiDrawCommand& c = out.back();
      c.rect = node.frame.rect;
      c.color = graphic->drawColor();
      c.opacity = node.alpha;
      c.sortOrder = node.sortOrder;
    }
    return true;
  });
}

}  // namespace ss
