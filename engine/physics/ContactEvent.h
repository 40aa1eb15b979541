#pragma once
// Start or end of an overlap between two bodies, at least one of them a trigger.
#include <cstdint>

#include "engine/physics/BodyId.h"

namespace ss {

/// An overlapping pair began (Enter) or ended (Exit) since the previous PhysicsWorld::FindContacts.
struct ContactEvent {
  /// Whether the pair began or ended overlapping.
  enum class Type { Enter, Exit };

  /// Begin or end.
  Type type = Type::Enter;
  /// The pair's body with the lower index.
  BodyId a;
  /// The pair's body with the higher index.
  BodyId b;
  /// User data of `a`.
  uint64_t userA = 0;
  /// User data of `b`.
  uint64_t userB = 0;
};

}  // namespace ss
