#pragma once
// Handle of a body in a PhysicsWorld.
#include <compare>
#include <cstdint>

namespace ss {

/// Generation-checked handle of a body; an id whose body was removed is stale and ignored by the world.
struct BodyId {
  /// Slot of the body inside its world.
  uint32_t index = UINT32_MAX;
  /// Bumped each time the slot is reused, so old ids no longer match; 0 is never live.
  uint32_t generation = 0;

  /// Ids compare by index, then generation.
  friend auto operator<=>(const BodyId&, const BodyId&) = default;
};

}  // namespace ss
