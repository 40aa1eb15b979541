#pragma once
#include <memory>

#include "engine/core/Template.h"

namespace ss {

/// How a guard notices the player: a detection sphere ahead of it, so that the player can sneak up
/// from behind, and the vision cone on the floor that shows where it reaches.
struct GuardSight {
  /// Radius of the detection sphere, units.
  static constexpr float kRadius = 5.5f;
  /// How far ahead of the guard the sphere's centre is, units (it reaches 1.5 behind the guard).
  static constexpr float kAhead = 4.f;
  /// The cone's reach: the sphere's forward edge, units.
  static constexpr float kConeRadius = kAhead + kRadius;
  /// The cone's opening in degrees: about the sphere's width where most of the floor it covers lies.
  static constexpr float kConeAngle = 110.f;
};

/// A guard's tap target: a finger covers far more than a figure on a phone, so taps aim at a fatter
/// capsule than the body, reaching above the tutorial's red spot (2.6 high), yet a floor tap a body's
/// width beside the guard still walks. Only the tap ray sees it, and it pairs with nothing.
struct GuardTapTarget {
  /// Radius of the capsule, units.
  static constexpr float kRadius = 0.75f;
  /// Height of the capsule from the guard's feet, units.
  static constexpr float kHeight = 3.4f;
};

/// The guard: a navigation agent, a body collider tagged "Aiplayer", a detection volume on the
/// ignore-ray-cast layer, a larger tap target tagged "Aiplayer" that only the tap ray sees, the guard
/// components; child 0 the armed figure, children 1 and 2 the
/// right and left wall sensors, child 3 (the last) the vision cone, hidden at death.
std::shared_ptr<const Template> MakeGuardTemplate();

}  // namespace ss
