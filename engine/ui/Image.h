#pragma once
#include <algorithm>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiValue.h"

namespace ss {

/// How an Image shows its fill amount.
enum class FillMethod {
  None,       ///< the whole rect, fill amount ignored
  Radial360,  ///< a pie clockwise from the top; fill 1 is the whole rect
};

/// A tinted rectangle over its object's rect, optionally textured and radially filled. Takes presses by
/// default.
class Image : public UiGraphic {
 public:
  /// The fill methods, also reachable as Image::FillMethod.
  using FillMethod = ::ss::FillMethod;

  /// An opaque white rect that takes presses.
  Image() : UiGraphic(Kind::Image, true) {}

  /// Fill fraction 0..1; default 1.
  float fillAmount() const { return fillAmount_; }
  /// Sets the fill fraction [limit: 0..1, clamped].
  void SetFillAmount(float amount) { fillAmount_ = ui::Clamp01(amount); }
  /// How the fill amount is shown; default None.
  FillMethod fillMethod() const { return fillMethod_; }
  /// Sets how the fill amount is shown.
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  /// Name of a procedural image the renderer knows ("" is a plain rect; "circle", "ring", "rounded",
  /// "coin", "heart", "gear"...).
  const std::string& sprite() const { return sprite_; }
  /// Sets the procedural image's name.
  void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
  /// Corner size of a sliced image in canvas reference units: the image's outer quarter each way keeps
  /// this size at any rect size and only its middle stretches; 0 (default) stretches the whole image.
  float corner() const { return corner_; }
  /// Sets the corner size [limit: >= 0, clamped; drawn at most half the rect's shorter side].
  void SetCorner(float corner) { corner_ = std::max(corner, 0.f); }
  /// Run-time pixels shown instead of the procedural image; null when none.
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  /// Shows `texture` (stretched over the rect); null goes back to the procedural image.
  void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

 private:
  float fillAmount_ = 1.f;
  FillMethod fillMethod_ = FillMethod::None;
  std::string sprite_;
  float corner_ = 0.f;
  std::shared_ptr<Texture> texture_;
};

}  // namespace ss
