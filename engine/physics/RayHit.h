#pragma once
// Result of a ray cast.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/BodyId.h"

namespace ss {

/// Closest body a ray met.
struct RayHit {
  /// The body hit.
  BodyId body;
  /// The body's user data, as given to PhysicsWorld::Add.
  uint64_t userData = 0;
  /// World position where the ray enters the body.
  Vec3 point{0.f};
  /// Distance from the ray's origin to `point` (units).
  float distance = 0.f;
};

}  // namespace ss
