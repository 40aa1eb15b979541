#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace ss {

/// Keeps the tutorial hint panel clear of the figures it talks about: whenever the panel is shown it
/// takes the first of its slots whose rect covers neither the player nor a listed guard, as the main
/// camera sees them (the one covering least when none is clear).
class TutorialHintPlacement : public Component {
 public:
  /// Anchored positions of the panel's pivot to try in order, reference pixels from its anchor.
  std::vector<Vec2> slots;

  /// The figure's screen box: its upright body from the feet to `top` units up, as the main camera sees
  /// it (pixels, bottom-left origin); empty without a camera.
  static Rect FigureOnScreen(const Vec3& feet, float top);

  /// On each showing: placed at once, before its first frame is drawn.
  void OnEnable() override;
  /// Every frame while shown: the figures move, the panel follows suit.
  void LateUpdate() override;

 private:
  void Place();
};

}  // namespace ss
