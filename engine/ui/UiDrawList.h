#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace ss {

/// One thing for the renderer to draw on the UI layer, in window pixels.
struct UiDrawCommand {
  /// A filled rect (Image) or a text label (Text).
  enum class Kind { Quad, Text };
  /// What to draw.
  Kind kind = Kind::Quad;
  /// Where, in window pixels, bottom-left origin.
  Rect rect;
  /// RGBA 0..1: the graphic's colour times its button tint.
  Vec4 color{1.f};
  /// Product of the CanvasGroup alphas above it, 0..1; the renderer multiplies color.a by it.
  float opacity = 1.f;
  /// Radial fill fraction 0..1 (1 when not radial).
  float fillAmount = 1.f;
  /// Whether the quad is a pie clockwise from the top, covering fillAmount of a turn.
  bool radial = false;
  /// Procedural image name for a quad ("" for a plain rect).
  std::string sprite;
  /// Corner size in window pixels of a sliced quad (its image's corner times the canvas scale); 0
  /// stretches the whole image.
  float corner = 0.f;
  /// Run-time pixels for a quad, drawn instead of the sprite; null when none.
  std::shared_ptr<const Texture> texture;
  /// The label's text (UTF-8, '\n' breaks lines).
  std::string text;
  /// The label's font size in window pixels.
  float fontPixels = 0.f;
  /// The label's horizontal alignment in its rect; the renderer centres it vertically.
  TextAlign align = TextAlign::Center;
  /// Whether the label uses the bold face.
  bool bold = false;
  /// Sort order of the canvas it belongs to.
  int sortOrder = 0;
};

/// Replaces `out` with the scene's UI in painter's order (canvases by sortOrder, then depth first in
/// tree order; on one object its graphics in component order); skips inactive objects, disabled
/// components, subtrees whose CanvasGroup alpha is 0, and empty labels. Runs once per rendered frame.
void CollectUiDrawList(const Scene& scene, std::vector<UiDrawCommand>& out);

}  // namespace ss
