#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace ss {

class GameObject;

/// Position, rotation and scale of a scene object relative to its parent, and its place in the tree.
/// World values are cached and recomputed lazily after a change above or at this node.
class Transform {
 public:
  /// The transform of `owner`, a root with identity values.
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  /// The object this transform belongs to.
  GameObject& gameObject() const { return owner_; }

  /// Position relative to the parent, in the parent's units.
  const Vec3& localPosition() const { return localPosition_; }
  /// Sets the position relative to the parent.
  void SetLocalPosition(const Vec3& p);
  /// Rotation relative to the parent.
  const Quat& localRotation() const { return localRotation_; }
  /// Sets the rotation relative to the parent.
  void SetLocalRotation(const Quat& q);
  /// Scale relative to the parent.
  const Vec3& localScale() const { return localScale_; }
  /// Sets the scale relative to the parent.
  void SetLocalScale(const Vec3& s);
  /// Local Euler angles in degrees (z, then x, then y).
  Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
  /// Sets the local rotation from Euler angles in degrees.
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Euler(degrees)); }

  /// World position.
  Vec3 position() const;
  /// Moves the object so that its world position is `p`.
  void SetPosition(const Vec3& p);
  /// World rotation.
  Quat rotation() const;
  /// Turns the object so that its world rotation is `q`.
  void SetRotation(const Quat& q);
  /// World Euler angles in degrees.
  Vec3 eulerAngles() const { return EulerAngles(rotation()); }
  /// Sets the world rotation from Euler angles in degrees.
  void SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }
  /// World scale as the product of the local scales up the tree (no shear).
  Vec3 lossyScale() const;
  /// World position and rotation at once.
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  /// Moves by `delta` in world space.
  void Translate(const Vec3& delta) { SetPosition(position() + delta); }

  /// The object's forward (+z) in world space.
  Vec3 forward() const { return rotation() * kForward; }
  /// The object's right (+x) in world space.
  Vec3 right() const { return rotation() * kRight; }
  /// The object's up (+y) in world space.
  Vec3 up() const { return rotation() * kUp; }
  /// Heading in degrees [0, 360) of the forward axis seen from above.
  float heading() const { return HeadingOf(forward()); }

  /// Local-to-world matrix.
  const Mat4& localToWorldMatrix() const;
  /// A local point in world space.
  Vec3 TransformPoint(const Vec3& p) const;
  /// A world point in local space.
  Vec3 InverseTransformPoint(const Vec3& p) const;
  /// A local direction in world space (rotation only).
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  /// A world direction in local space (rotation only).
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

  /// The parent, or null for a root.
  Transform* parent() const { return parent_; }
  /// Moves this object under `parent` (null: to the roots), at the end of its children; keeps the
  /// world position, rotation and scale when `keepWorld` is true. Refuses a cycle with a warning.
  void SetParent(Transform* parent, bool keepWorld = true);
  /// Number of direct children.
  size_t childCount() const { return children_.size(); }
  /// Direct child `index` [limit: < childCount()].
  Transform& GetChild(size_t index) const;
  /// The children in their order.
  const std::vector<Transform*>& children() const { return children_; }
  /// Index among the parent's children (or among the scene's roots is not tracked: 0 for a root).
  size_t GetSiblingIndex() const;
  /// A descendant by path of child names, e.g. "Panel/Ring"; null when a step is missing.
  Transform* Find(std::string_view path) const;
  /// Whether `other` is this transform or one of its ancestors.
  bool IsChildOf(const Transform& other) const;

 private:
  friend class Scene;
  void MarkDirty();
  void Update() const;
  void DetachChild(Transform* child);

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.f};
  Quat localRotation_{1.f, 0.f, 0.f, 0.f};
  Vec3 localScale_{1.f};

  mutable bool dirty_ = true;
  mutable Mat4 world_{1.f};
  mutable Quat worldRotation_{1.f, 0.f, 0.f, 0.f};
  mutable Vec3 worldScale_{1.f};
};

}  // namespace ss
