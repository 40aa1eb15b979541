#pragma once
// Bullet shapes of colliders; used inside the physics module only.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"

namespace ss {

/// A collider's Bullet shape at one owner scale, with its centre in the owner's frame.
struct BulletShape {
  /// The primitive, sized by the scale.
  std::unique_ptr<btConvexShape> shape;
  /// Shape centre in the owner's frame: the collider's centre times the scale (units).
  Vec3 offset{0.f};
};

/// The shape as given with each size part made positive and at least a small minimum; warns naming `owner`
/// (how warnings name the body, e.g. "collider of 'Crate' at (1.00, 0.00, 2.00)").
ColliderShape SanitizeShape(const ColliderShape& shape, const std::string& owner);
/// Builds the Bullet shape of a sane collider shape under the owner's `scale` (any sign, per axis).
BulletShape MakeBulletShape(const ColliderShape& shape, Vec3 scale);

}  // namespace ss

// Scale rules: a box scales per axis; a sphere's radius takes the largest absolute axis; a capsule's
// radius takes the larger of |x| and |z| and its height |y|. Rotation comes from the owner only.
