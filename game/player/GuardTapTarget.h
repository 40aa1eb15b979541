#pragma once
#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

namespace ss {

class Camera;

/// A guard's tap target on screen. A moving figure is only a few millimetres across on a phone, so a tap
/// counts for a guard whenever it lands within a fixed screen distance of the guard's upright axis, from
/// its feet to above the tutorial's red spot. Colliders, sight and bullets are untouched by this.
class GuardTapTarget {
 public:
  /// Width of the target at a window 960 pixels high; scales with the window's height, pixels.
  static constexpr float kReferenceWidth = 60.f;
  /// Height of the target's axis above the guard's feet, units (the red spot hovers at 2.6).
  static constexpr float kTop = 3.f;

  /// The living guard whose target holds `screen` (pixels, bottom-left origin) as seen by `camera`,
  /// the closest to the tap when several do, as a hit on its "Aiplayer" collider; empty when none.
  static std::optional<RaycastHit> Pick(const Camera& camera, Vec2 screen);
};

}  // namespace ss
