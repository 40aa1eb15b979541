#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRegistry.h"

namespace ss {

class Button;

/// What Image and Text share: a colour, whether a press on it counts as a press on UI, and the tint a
/// Button lays over it.
class UiGraphic : public Component {
 public:
  /// The concrete kind, so the draw list needs no cast to tell them apart.
  enum class Kind { Image, Text };

  ~UiGraphic() override {
    if (listed_) ui::UiRegistry::Remove(*this);
  }
  /// Whether it is an Image or a Text.
  Kind kind() const { return kind_; }
  /// The colour as set, RGBA 0..1; default opaque white.
  Vec4 color() const { return color_; }
  /// Sets the colour, RGBA 0..1.
  void SetColor(Vec4 color) { color_ = color; }
  /// Whether a press inside its rect hits UI (and blocks the game tap).
  bool raycastTarget() const { return raycastTarget_; }
  /// Makes it take presses (true) or let them through (false).
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }
  /// The colour drawn: color() times the tint of a Button that targets it.
  Vec4 drawColor() const { return color_ * tint_; }

  /// Makes the graphic known to the UI walk (drawing and presses).
  void OnEnable() override {
    ui::UiRegistry::Add(*this);
    listed_ = true;
  }
  /// Takes the graphic out of the UI walk.
  void OnDisable() override {
    ui::UiRegistry::Remove(*this);
    listed_ = false;
  }

 protected:
  /// A graphic of `kind` that takes presses when `raycastTarget` is true.
  UiGraphic(Kind kind, bool raycastTarget) : kind_(kind), raycastTarget_(raycastTarget) {}

 private:
  friend class Button;
  Kind kind_;
  bool listed_ = false;
  Vec4 color_{1.f};
  Vec4 tint_{1.f};
  bool raycastTarget_;
};

}  // namespace ss
