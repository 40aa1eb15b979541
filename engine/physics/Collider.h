#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsWorld.h"

namespace ss {

/// How the navigation mesh build treats a collider.
enum class NavArea {
  None,      // not part of the navigation mesh
  Walkable,  // its top surface is floor
  Obstacle,  // carved out with the agent radius
};

/// A box, sphere or capsule in the collision world, following its object's transform. Overlaps with a
/// trigger on one side send OnTriggerEnter / OnTriggerExit to every TriggerHandler on both objects.
class Collider : public Component {
 public:
  /// A collider of `shape` (centre and size in the object's local units).
  explicit Collider(const ColliderShape& shape, bool isTrigger = false);
  ~Collider() override;

  /// The shape in local units.
  const ColliderShape& shape() const { return shape_; }
  /// Whether it only reports overlaps.
  bool isTrigger() const { return isTrigger_; }
  /// The collider's tag: its own when set, otherwise its object's.
  const std::string& tag() const;
  /// Whether tag() is exactly `tag`.
  bool CompareTag(std::string_view tag) const { return this->tag() == tag; }
  /// Gives the collider a tag of its own (for a second collider on an object, e.g. a detection volume).
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  /// The collider's layer: its own when set, otherwise its object's, 0..31.
  int layer() const;
  /// Gives the collider a layer of its own [limit: 0..31].
  void SetLayer(int layer);
  /// The layers the collider may pair with (the layer matrix still applies); every layer by default.
  uint32_t contactMask() const { return contactMask_; }
  /// Limits the layers the collider pairs with, so that pairs no handler reads are never tested.
  void SetContactMask(uint32_t layerMask);
  /// How the navigation mesh build treats it (solid colliders default to Obstacle, triggers to None).
  NavArea navArea() const { return navArea_.value_or(isTrigger_ ? NavArea::None : NavArea::Obstacle); }
  /// Sets how the navigation mesh build treats it.
  void SetNavArea(NavArea area) { navArea_ = area; }
  /// The world-space box around the shape, as centre, rotation and half extents.
  void WorldBox(Vec3& center, Quat& rotation, Vec3& halfExtents) const;

  /// At creation: adds its body to the world, switched off until enabled.
  void Awake() override;
  /// Each time it becomes enabled on an active object: its body takes part at the object's pose.
  void OnEnable() override;
  /// Each time it is disabled or its object deactivated: its pairs end without exit events.
  void OnDisable() override;
  /// When it or its object is destroyed: removes its body.
  void OnDestroy() override;

 private:
  friend class Physics;
  friend class ColliderPoses;
  void SyncPose();

  ColliderShape shape_;
  bool isTrigger_;
  std::string tag_;
  std::optional<int> layer_;
  std::optional<NavArea> navArea_;
  uint32_t contactMask_ = kAllLayersMask;
  std::optional<BodyId> body_;
  Vec3 lastPosition_{NAN};
  Quat lastRotation_{1.f, 0.f, 0.f, 0.f};
  Vec3 lastScale_{NAN};
};

/// Receives the trigger events of the colliders on its own object; also while disabled.
class TriggerHandler {
 public:
  virtual ~TriggerHandler() = default;
  /// A trigger overlap with `other` began in this fixed step.
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  /// A trigger overlap with `other` ended in this fixed step.
  virtual void OnTriggerExit(Collider& other) { (void)other; }
};

}  // namespace ss
