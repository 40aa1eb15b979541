#pragma once
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"

namespace ss {

class Collider;

/// The closest hit of a ray cast through colliders. The collider pointer is valid for this frame only.
struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0.f};
  float distance = 0.f;
};

/// The scene's collision world as game code sees it: ray casts, and the fixed-step sync that sends
/// trigger events.
class Physics {
 public:
  /// Closest collider along the ray; `maxDistance` may be infinite; triggers count; a collider that
  /// contains the origin is never hit; `mask` defaults to every layer but "ignore ray cast".
  static std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                           float maxDistance = std::numeric_limits<float>::infinity(),
                                           uint32_t mask = kDefaultRaycastMask);
  /// Appends the bodies of the colliders on layers of `mask` whose bounds meet the world box `lo` to `hi`
  /// (units): gathered once, they let many rays inside the box (a fan) skip the broadphase walk.
  static void OverlapBox(const Vec3& lo, const Vec3& hi, std::vector<BodyId>& out,
                         uint32_t mask = kDefaultRaycastMask);
  /// Closest of `bodies` along the ray: what Raycast answers for a ray that stays inside the box they were
  /// gathered with by OverlapBox, at the cost of one exact test per body.
  static std::optional<RaycastHit> RaycastAmong(std::span<const BodyId> bodies, const Vec3& origin,
                                                const Vec3& direction, float maxDistance);
  /// First collider tagged `tag` on the segment from `from` to `to`, passing through every other one; for
  /// swept movers (a bullet's step). Triggers count; a collider that contains `from` is never hit; `mask` as
  /// in Raycast. Costs one ray per collider passed through.
  static std::optional<RaycastHit> LinecastTagged(const Vec3& from, const Vec3& to, std::string_view tag,
                                                  uint32_t mask = kDefaultRaycastMask);
  /// Every collider that was created and is not destroyed, inactive and disabled ones included, in
  /// creation order.
  static const std::vector<Collider*>& Colliders();
  /// Loop use, each fixed step: takes the pose of every active, enabled collider that may have moved,
  /// finds overlaps, sends enter and exit events.
  static void Step();
  /// The collision world.
  static PhysicsWorld& World();
  /// A fresh, empty world with the default layer matrix, so that one game leaves nothing to the next;
  /// once every collider is gone.
  static void Reset();

 private:
  friend class Collider;
  static void Register(Collider& c);
  static void Unregister(Collider& c);
  // A collider's layer or contact mask changed, which decides when it is posed.
  static void Resort();
  // The world with the colliders a query against `mask` may see posed.
  static PhysicsWorld& Posed(uint32_t mask);
};

}  // namespace ss
