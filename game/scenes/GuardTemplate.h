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

/// The guard: a navigation agent, a body collider tagged "Aiplayer", a detection volume on the
/// ignore-ray-cast layer, the guard components; child 0 the armed figure, children 1 and 2 the
/// right and left wall sensors, child 3 (the last) the vision cone, hidden at death.
std::shared_ptr<const Template> MakeGuardTemplate();

}  // namespace ss
