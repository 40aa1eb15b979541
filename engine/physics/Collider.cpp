/*
 * Keeps one body in the shared physics world matched to its object's transform. Awake adds the
 * body switched off, OnEnable poses it and switches it on, and OnDestroy takes it out again. The
 * layer and mask setters store their value even without a body, so Awake picks up whatever was set
 * earlier.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace ss {

Collider::Collider(const ColliderShape& shape, bool isTrigger) : shape_(shape), isTrigger_(isTrigger) {}

Collider::~Collider() {
  if (body_) Physics::World().Remove(*body_);
  Physics::Unregister(*this);
}

const std::string& Collider::tag() const { return tag_.empty() ? gameObject().tag() : tag_; }

int Collider::layer() const { return layer_.value_or(gameObject().layer()); }

void Collider::SetLayer(int layer) {
  assert(layer >= 0 && layer < 32);
  layer_ = std::clamp(layer, 0, 31);
  if (body_) Physics::World().SetLayer(*body_, *layer_);
  Physics::Resort();
}

void Collider::SetContactMask(uint32_t layerMask) {
  contactMask_ = layerMask;
  if (body_) Physics::World().SetContactMask(*body_, layerMask);
  Physics::Resort();
}

void Collider::Awake() {
  body_ = Physics::World().Add(shape_, isTrigger_, layer(), reinterpret_cast<uint64_t>(this));
  Physics::World().SetContactMask(*body_, contactMask_);
  Physics::World().SetEnabled(*body_, false);
  Physics::Register(*this);
}

void Collider::OnEnable() {
  if (!body_) return;
  // Posed before it is switched on, because ColliderPoses skips disabled colliders and the object
  // may have moved meanwhile.
  SyncPose();
  Physics::World().SetEnabled(*body_, true);
}

void Collider::OnDisable() {
  if (body_) Physics::World().SetEnabled(*body_, false);
}

void Collider::OnDestroy() {
  if (body_) Physics::World().Remove(*body_);
  // Emptied so the destructor does not remove the same body twice.
  body_.reset();
  Physics::Unregister(*this);
}

void Collider::SyncPose() {
  const Transform& t = transform();
  const Vec3 p = t.position();
  const Quat q = t.rotation();
  const Vec3 s = t.lossyScale();
  // The cached position and scale start as NaN, which equals nothing, so the first call always
  // sets the pose.
  if (p == lastPosition_ && q == lastRotation_ && s == lastScale_) return;
  lastPosition_ = p;
  lastRotation_ = q;
  lastScale_ = s;
  Physics::World().SetPose(*body_, p, q, s);
}

void Collider::WorldBox(Vec3& center, Quat& rotation, Vec3& halfExtents) const {
  const Transform& t = transform();
  const Vec3 s = glm::abs(t.lossyScale());
  rotation = t.rotation();
  center = t.TransformPoint(shape_.center);
  switch (shape_.kind) {
    case ColliderShape::Kind::Box:
      halfExtents = 0.5f * shape_.size * s;
      break;
    case ColliderShape::Kind::Sphere:
      halfExtents = Vec3(shape_.size.x * std::max({s.x, s.y, s.z}));
      break;
    // Radius 0.5 and height 2 under scale (1, 3, 2) give r = 1 and half extents (1, 3, 1).
    case ColliderShape::Kind::Capsule: {
      const float r = shape_.size.x * std::max(s.x, s.z);
      halfExtents = {r, 0.5f * shape_.size.y * s.y, r};
      break;
    }
  }
}

}  // namespace ss
