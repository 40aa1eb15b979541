#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/physics/PhysicsWorld.h"

namespace ss {
namespace {

// A posed collider, read straight from the shape's definition rather than through Bullet.
struct Posed {
  ColliderShape shape;
  Vec3 position;
  Quat rotation;
  Vec3 scale;

  // Signed distance-like measure: <= 0 inside or on the surface, > 0 outside (units, exact on faces).
  float Outside(const Vec3& world) const {
    const Vec3 local = glm::inverse(rotation) * (world - position) - shape.center * scale;
    const Vec3 s = glm::abs(scale);
    switch (shape.kind) {
      case ColliderShape::Kind::Box: {
        const Vec3 d = glm::abs(local) - shape.size * s * 0.5f;
        return std::max({d.x, d.y, d.z});
      }
      case ColliderShape::Kind::Sphere:
        return glm::length(local) - shape.size.x * std::max({s.x, s.y, s.z});
      case ColliderShape::Kind::Capsule: {
        const float radius = shape.size.x * std::max(s.x, s.z);
        const float halfCore = std::max(shape.size.y * s.y * 0.5f - radius, 0.f);
        const Vec3 axis{0.f, std::clamp(local.y, -halfCore, halfCore), 0.f};
        return glm::length(local - axis) - radius;
      }
    }
    return 1.f;
  }
};

// Random shapes in random poses, hit by rays aimed near them: the reported entry must match a fine march
// along the ray, and a ray starting inside must not hit.
TEST(RayOracleTest, RaycastMatchesAMarchAlongTheRayForRandomShapesAndPoses) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> unit(-1.f, 1.f), size(0.3f, 3.f), scale(0.4f, 2.f), angle(0.f, 360.f);
  constexpr float kStep = 2e-3f;
  constexpr float kLength = 12.f;
  int hits = 0;
  int insides = 0;
  for (int i = 0; i < 300; ++i) {
    const auto kind = static_cast<ColliderShape::Kind>(i % 3);
    Posed posed{{kind, Vec3{unit(rng), unit(rng), unit(rng)} * 0.5f, Vec3{size(rng), size(rng), size(rng)}},
                Vec3{unit(rng), unit(rng), unit(rng)} * 2.f,
                Euler(angle(rng), angle(rng), angle(rng)),
                Vec3{scale(rng), scale(rng), scale(rng)} * (i % 7 == 0 ? -1.f : 1.f)};
    if (kind == ColliderShape::Kind::Capsule) posed.shape.size.y += 2.f * posed.shape.size.x * (i % 2);
    PhysicsWorld world;
    const BodyId id = world.Add(posed.shape, false, kDefaultLayer, 1);
    world.SetPose(id, posed.position, posed.rotation, posed.scale);

    const Vec3 origin = Vec3{unit(rng), unit(rng), unit(rng)} * (i % 5 == 0 ? 1.f : 6.f);
    const Vec3 target = posed.position + Vec3{unit(rng), unit(rng), unit(rng)} * 1.5f;
    const Vec3 direction = Normalized(target - origin);
    const auto hit = world.Raycast(origin, target - origin, kLength);

    float marched = -1.f;
    for (float t = 0.f; t <= kLength; t += kStep) {
      if (posed.Outside(origin + direction * t) <= 0.f) {
        marched = t;
        break;
      }
    }
    SCOPED_TRACE(::testing::Message() << "case " << i << " kind " << int(kind));
    if (marched == 0.f) {
      ++insides;
      EXPECT_FALSE(hit) << "the ray starts inside";
    } else if (marched > 0.f) {
      ++hits;
      ASSERT_TRUE(hit);
      EXPECT_GE(hit->distance, marched - kStep - 1e-4f);
      EXPECT_LE(hit->distance, marched + 1e-4f);
      EXPECT_NEAR(glm::length(hit->point - (origin + direction * hit->distance)), 0.f, 1e-4f);
    } else if (hit) {
      // Only a graze the march stepped over: the hit lies on the surface.
      EXPECT_NEAR(posed.Outside(hit->point), 0.f, 1e-3f);
    }
  }
  EXPECT_GT(hits, 150) << "the rays should mostly be aimed at the shapes";
  EXPECT_GT(insides, 5) << "some rays should start inside";
}

}  // namespace
}  // namespace ss
