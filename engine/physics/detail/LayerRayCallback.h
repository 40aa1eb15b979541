#pragma once
// Closest-hit ray callback with a layer mask; used inside the physics module only.
#include <btBulletCollisionCommon.h>

#include <cstdint>

namespace ss {

/// Finds the closest body on a layer in the mask that the ray enters from outside. Each object's user index 2
/// holds its layer (0..31); its shape is a box, a sphere or a capsule along y, tested exactly in the
/// broadphase hook.
class LayerRayCallback final : public btCollisionWorld::RayResultCallback {
 public:
  /// A callback for the segment `from` to `to` (world) that may hit the layers in `layerMask`.
  LayerRayCallback(const btVector3& from, const btVector3& to, uint32_t layerMask)
      : from_(from), delta_(to - from), layerMask_(layerMask) {}

  /// Per broadphase candidate: skips other layers, keeps the shape's exact entry if closer; always false.
  bool needsCollision(btBroadphaseProxy* proxy) const override;
  /// Required by Bullet; unused, as no candidate goes on to Bullet's convex cast.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

  /// The closest body hit, or null.
  const btCollisionObject* HitObject() const { return hitObject_; }
  /// Fraction of the segment at the closest hit [0, 1].
  btScalar HitFraction() const { return hitFraction_; }

 private:
  void Keep(const btCollisionObject* object, btScalar fraction) const;

  btVector3 from_;
  btVector3 delta_;
  uint32_t layerMask_;
  // Bullet's filter hook is const; the closest hit found there lives here.
  mutable const btCollisionObject* hitObject_ = nullptr;
  mutable btScalar hitFraction_ = 1;
};

}  // namespace ss

// Bullet's convex cast is a GJK iteration: several times slower than the closed-form tests, off by up to a
// centimetre on rounded shapes and wrong on some rays that pass near box edges, so no candidate reaches it.
// A shape around the ray's origin (or under it, on its surface) is not hit: the ray leaves it and meets the
// next.
