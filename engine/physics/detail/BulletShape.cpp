/*
 * Turns a collider description into a Bullet primitive in two steps. SanitizeShape replaces
 * unusable sizes and centres, and MakeBulletShape then applies the owner's scale to its result.
 * The minimum size is enforced in both, because a scale near zero can shrink a sane size again.
 */
#include "engine/physics/detail/BulletShape.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace ss {
namespace {

// Below this a part of a size is degenerate for Bullet (units).
constexpr float kMinExtent = 1e-3f;

float Sane(float v) { return std::isfinite(v) ? std::max(std::fabs(v), kMinExtent) : 1.f; }

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

ColliderShape SanitizeShape(const ColliderShape& shape, const std::string& owner) {
  ColliderShape out = shape;
  const int used = shape.kind == ColliderShape::Kind::Box       ? 3
                   : shape.kind == ColliderShape::Kind::Capsule ? 2
                                                                : 1;
  bool bad = false;
  for (int i = 0; i < used; ++i) {
    out.size[i] = Sane(shape.size[i]);
    // The negated test also flags NaN; a size of -2 is flagged too, although it is used as 2.
    bad = bad || !(shape.size[i] >= kMinExtent);
  }
  if (!std::isfinite(shape.center.x) || !std::isfinite(shape.center.y) || !std::isfinite(shape.center.z)) {
    out.center = Vec3{0.f};
    bad = true;
  }
  if (bad) {
    Log::Warn("physics: " + owner +
              " has a size part that is not positive or a centre that is not finite; using absolute sizes "
              "of at least " +
              std::to_string(kMinExtent) + " and a zero centre. Give the collider positive sizes.");
  }
  return out;
}

BulletShape MakeBulletShape(const ColliderShape& shape, Vec3 scale) {
  BulletShape out;
  out.offset = shape.center * scale;
  switch (shape.kind) {
    case ColliderShape::Kind::Box: {
      // Bullet takes half extents: a side of 4 at scale -0.5 becomes 2, so its half is 1.
      const Vec3 half = glm::max(glm::abs(shape.size * scale), Vec3{kMinExtent}) * 0.5f;
      out.shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
      break;
    }
    case ColliderShape::Kind::Sphere: {
      const float s = std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
      out.shape = std::make_unique<btSphereShape>(std::max(shape.size.x * s, kMinExtent));
      break;
    }
    case ColliderShape::Kind::Capsule: {
      const float radius = std::max(shape.size.x * MaxAbs(scale.x, scale.z), kMinExtent);
      const float height = shape.size.y * std::fabs(scale.y);
      // Bullet's capsule height runs between the centres of the end balls: total height 2 with
      // radius 0.5 leaves 1. A height under two radii leaves 0, which makes a ball.
      out.shape = std::make_unique<btCapsuleShape>(radius, std::max(height - 2.f * radius, 0.f));
      break;
    }
  }
  return out;
}

}  // namespace ss
