#pragma once
// Shape of a collider in its owner's local space, before the owner's scale.
#include "engine/core/Math.h"

namespace ss {

/// A box, sphere or capsule with a centre and size in the owner's local units.
struct ColliderShape {
  /// Which primitive the shape is.
  enum class Kind { Box, Sphere, Capsule };

  /// The primitive.
  Kind kind = Kind::Box;
  /// Centre in the owner's local space (units).
  Vec3 center{0.f};
  /// Box: full extents; Sphere: x is the radius; Capsule: x is the radius, y the total height along local y
  /// (units) [limit: > 0; capsule height >= 2 * radius, a shorter one is a sphere].
  Vec3 size{1.f};

  /// Box of full extents `size` centred at `center`.
  static ColliderShape Box(Vec3 size, Vec3 center = Vec3{0.f}) { return {Kind::Box, center, size}; }
  /// Sphere of `radius` centred at `center`.
  static ColliderShape Sphere(float radius, Vec3 center = Vec3{0.f}) {
    return {Kind::Sphere, center, Vec3{radius, 0.f, 0.f}};
  }
  /// Capsule of `radius` and total `height` along local y, centred at `center`.
  static ColliderShape Capsule(float radius, float height, Vec3 center = Vec3{0.f}) {
    return {Kind::Capsule, center, Vec3{radius, height, 0.f}};
  }
};

}  // namespace ss
