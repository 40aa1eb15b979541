#pragma once
// Collision world without dynamics: colliders posed by their owners, closest-hit ray casts,
// and enter/exit events for overlapping pairs in which at least one side is a trigger.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RayHit.h"

namespace ss {

/// Owns the bodies and answers ray casts and overlap changes; single-threaded.
class PhysicsWorld {
 public:
  /// Longest ray actually cast; longer and unlimited rays are cut to this (units).
  static constexpr float kMaxRayLength = 1e5f;

  /// An empty world.
  PhysicsWorld();
  /// Frees every body.
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Adds an enabled body at the origin with identity rotation and unit scale; `layer` [limit: 0..31].
  BodyId Add(const ColliderShape& shape, bool isTrigger, int layer, uint64_t userData);
  /// Removes the body; its overlapping pairs are dropped without exit events. Stale ids are ignored.
  void Remove(BodyId id);
  /// Sets the owner's world pose; the shape's centre and size follow `scale`. Cheap when nothing changed.
  void SetPose(BodyId id, Vec3 position, Quat rotation, Vec3 scale);
  /// Replaces the shape (local centre and size); the pose and scale are kept.
  void SetShape(BodyId id, const ColliderShape& shape);
  /// A disabled body is in no query and its pairs are dropped silently; once enabled, an overlap is a new
  /// enter.
  void SetEnabled(BodyId id, bool enabled);
  /// Moves the body to `layer` [limit: 0..31], which ray cast masks and the layer matrix select; pairs that
  /// stop or start counting give exit or enter events.
  void SetLayer(BodyId id, int layer);
  /// Whether bodies on layers `a` and `b` [limit: 0..31] may pair at all (either order); every pair may
  /// by default. Pairs are never even tested for a cell that is off; those that stop counting give exit
  /// events at the next FindContacts.
  void SetLayerCollision(int a, int b, bool collide);
  /// Whether layers `a` and `b` may pair.
  bool LayersCollide(int a, int b) const;
  /// The layers this one body may pair with, on top of the matrix (a detection volume that only looks for
  /// characters); every layer by default. Pairs that stop counting give exit events.
  void SetContactMask(BodyId id, uint32_t layerMask);
  /// Makes the body a trigger or a solid; pairs that stop or start counting give exit or enter events.
  void SetTrigger(BodyId id, bool isTrigger);
  /// How warnings name a body from its user data (its owner and position); without one, by the number.
  void SetNamer(std::function<std::string(uint64_t userData)> namer);
  /// Whether `id` names a body of this world that was not removed.
  bool Contains(BodyId id) const;
  /// The user data given to Add; 0 for a stale id.
  uint64_t UserData(BodyId id) const;

  /// Closest body on the ray, triggers included, skipping bodies that contain `origin` and layers outside
  /// `layerMask`; `direction` need not be normalised; `maxDistance` (units) may be infinite. Empty on no hit.
  std::optional<RayHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                uint32_t layerMask = kDefaultRaycastMask) const;
  /// Appends every enabled body on a layer in `layerMask` whose bounds meet the world box `lo` to `hi`
  /// (units); bounds are a little larger than the shapes, so a body the box only nearly meets may be in.
  void QueryBox(Vec3 lo, Vec3 hi, uint32_t layerMask, std::vector<BodyId>& out) const;
  /// Closest of `bodies` on the ray by the rules of Raycast (stale and disabled ones are skipped): the same
  /// answer as Raycast for a ray that stays inside the box `bodies` were gathered with by QueryBox.
  std::optional<RayHit> RaycastAmong(std::span<const BodyId> bodies, Vec3 origin, Vec3 direction,
                                     float maxDistance) const;
  /// Run once per fixed step after the poses are set: appends enter events for pairs that began overlapping
  /// and exit events for pairs that stopped since the previous call, ordered by the pair's (a, b) indices.
  void FindContacts(std::vector<ContactEvent>& events);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ss

// Overlap means real shape contact (penetration depth >= 0), not bounding-box overlap. Solid-solid pairs and
// pairs of layers the matrix keeps apart are filtered out in the broadphase, so they are never tested. Bodies
// whose pose does not change cost nothing per step. Ray casts use Bullet's broadphase but solve each box,
// sphere and capsule in closed form: exact to float precision, unlimited rays included.
