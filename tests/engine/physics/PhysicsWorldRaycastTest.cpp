/*
 * Shoots rays into a PhysicsWorld and compares the closest hit with positions worked out by hand
 * or by a second route through the world. Bodies carry a nonzero user number, by which a test
 * recognises what was hit. The tests cover ray length and direction, bad input, layer masks, rays
 * that start inside a body, the geometry of posed and scaled shapes, later changes to a body and
 * ties between equal hits. No test steps the contacts, so a ray has to see the current state of
 * the bodies by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace ss {
namespace {

// Absolute error allowed in world units. The hits near x = 5000 use a wider one, because
// neighbouring floats there are already about 0.0005 apart.
constexpr float kTolerance = 1e-4f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The world is new for each test. Tests that loop over shapes build a local world per round
// instead, so that earlier shapes can't block the ray.
class RaycastTest : public ::testing::Test {
 protected:
  // Adding and posing are separate calls on the world; doing both here means no ray is cast at a
  // body that still has its starting pose.
  BodyId Place(const ColliderShape& shape, Vec3 position, uint64_t user, bool trigger = false,
               int layer = kDefaultLayer, Quat rotation = Quat{1.f, 0.f, 0.f, 0.f}, Vec3 scale = Vec3{1.f}) {
    const BodyId id = world_.Add(shape, trigger, layer, user);
    world_.SetPose(id, position, rotation, scale);
    return id;
  }

  // Takes the full edge lengths: size 2 at x = 5 has its near face at x = 4.
  BodyId Box(Vec3 position, Vec3 size, uint64_t user, bool trigger = false, int layer = kDefaultLayer) {
    return Place(ColliderShape::Box(size), position, user, trigger, layer);
  }

  // User data of the closest hit along +x from `origin`, 0 for none.
  uint64_t HitAlongX(Vec3 origin, uint32_t mask = kDefaultRaycastMask) {
    const auto hit = world_.Raycast(origin, kRight, 100.f, mask);
    // As 0 stands for a miss, a body added with user 0 couldn't be told from empty space.
    return hit ? hit->userData : 0;
  }

  PhysicsWorld world_;
};

TEST_F(RaycastTest, ClosestHitReportsBodyPointAndDistance) {
  // The far box is added first, so returning the first body added instead of the closest would
  // fail.
  Box({10.f, 0.f, 0.f}, Vec3{2.f}, 2);
  const BodyId nearBox = Box({5.f, 0.f, 0.f}, Vec3{2.f}, 1);
  // Direction not normalised on purpose.
  const auto hit = world_.Raycast({0.f, 0.5f, 0.3f}, {3.f, 0.f, 0.f}, 50.f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, nearBox);
  EXPECT_EQ(hit->userData, 1u);
  // The direction has length 3, so a distance counted in multiples of it would be 4 / 3. The
  // expected 4 shows that it is measured in world units.
  EXPECT_NEAR(hit->distance, 4.f, kTolerance);
  EXPECT_NEAR(hit->point.x, 4.f, kTolerance);
  EXPECT_NEAR(hit->point.y, 0.5f, kTolerance);
  EXPECT_NEAR(hit->point.z, 0.3f, kTolerance);
}

TEST_F(RaycastTest, MaxDistanceLimitsTheRayAndInfinityIsUnlimited) {
  Box({5000.f, 0.f, 0.f}, Vec3{2.f}, 7);
  // The near face is at 4999, one unit past the end of this ray and one unit before the end of the
  // next.
  EXPECT_FALSE(world_.Raycast(Vec3{0.f}, kRight, 4998.f));
  const auto far = world_.Raycast(Vec3{0.f}, kRight, 5000.f);
  ASSERT_TRUE(far);
  EXPECT_NEAR(far->distance, 4999.f, 0.01f);
  const auto unlimited = world_.Raycast(Vec3{0.f}, kRight, kInfinity);
  ASSERT_TRUE(unlimited);
  EXPECT_EQ(unlimited->userData, 7u);
  EXPECT_NEAR(unlimited->distance, 4999.f, 0.01f);
  EXPECT_NEAR(unlimited->point.x, 4999.f, 0.01f);
}

TEST_F(RaycastTest, MissesWhenNothingIsOnTheRay) {
  Box({5.f, 0.f, 0.f}, Vec3{2.f}, 1);
  // The first ray points away from the box. The second runs at y = 1.5, above its top at y = 1.
  EXPECT_FALSE(world_.Raycast(Vec3{0.f}, -kRight, kInfinity));
  EXPECT_FALSE(world_.Raycast({0.f, 1.5f, 0.f}, kRight, kInfinity));
}

TEST_F(RaycastTest, DegenerateRaysHitNothing) {
  // The box spans -50 to 50 on each axis, and the loop below shifts the origins to x = -60. From
  // inside the box a ray would miss it anyway and the cases would prove nothing.
  Box(Vec3{0.f}, Vec3{100.f}, 1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Vec3 origin, direction;
    float maxDistance;
  };
  const Case cases[] = {
      {"zero direction", {0.f, 0.f, 0.f}, Vec3{0.f}, 10.f},
      {"zero length", {0.f, 0.f, 0.f}, kRight, 0.f},
      {"negative length", {0.f, 0.f, 0.f}, kRight, -1.f},
      {"nan length", {0.f, 0.f, 0.f}, kRight, nan},
      {"nan origin", {nan, 0.f, 0.f}, kRight, 10.f},
      {"nan direction", {0.f, 0.f, 0.f}, {nan, 0.f, 0.f}, 10.f},
  };
  for (const Case& c : cases) {
    // Adding the shift keeps a NaN origin NaN, so that case stays bad.
    EXPECT_FALSE(world_.Raycast(c.origin + Vec3{-60.f, 0.f, 0.f}, c.direction, c.maxDistance)) << c.name;
  }
}

TEST_F(RaycastTest, TriggersAreHitLikeSolids) {
  Box({8.f, 0.f, 0.f}, Vec3{2.f}, 2);
  Box({4.f, 0.f, 0.f}, Vec3{2.f}, 1, /*trigger=*/true);
  // The trigger's face at x = 3 comes before the solid's at x = 7; a ray that skipped triggers
  // would return 2.
  EXPECT_EQ(HitAlongX(Vec3{0.f}), 1u);
}

TEST_F(RaycastTest, LayerMasksSelectWhatTheRayHits) {
  const BodyId ignored = Box({4.f, 0.f, 0.f}, Vec3{2.f}, 1, /*trigger=*/true, kIgnoreRaycastLayer);
  Box({8.f, 0.f, 0.f}, Vec3{2.f}, 2, /*trigger=*/false, 5);
  EXPECT_EQ(HitAlongX(Vec3{0.f}), 2u) << "the default mask passes through the ignore-ray-cast layer";
  EXPECT_EQ(HitAlongX(Vec3{0.f}, kAllLayersMask), 1u);
  EXPECT_EQ(HitAlongX(Vec3{0.f}, LayerBit(kIgnoreRaycastLayer)), 1u);
  // Without layer 5 the solid is out, and the default mask already leaves out the trigger's layer,
  // so nothing remains.
  EXPECT_EQ(HitAlongX(Vec3{0.f}, ~LayerBit(5) & kDefaultRaycastMask), 0u);
  EXPECT_EQ(HitAlongX(Vec3{0.f}, 0u), 0u);
  world_.SetLayer(ignored, kDefaultLayer);
  EXPECT_EQ(HitAlongX(Vec3{0.f}), 1u) << "a body moved off the ignored layer is hit by default";
  // The body is behind no other now, so the default ray passing on to 2 is due to its layer alone.
  world_.SetLayer(ignored, kPickLayer);
  EXPECT_EQ(HitAlongX(Vec3{0.f}), 2u) << "the default mask passes through pick targets";
  EXPECT_EQ(HitAlongX(Vec3{0.f}, kPickRaycastMask), 1u) << "a pick ray sees them";
}

TEST_F(RaycastTest, RayFromInsideABodyLeavesItAndHitsTheNextCollider) {
  // Each shape reaches x = 1 along the ray, so the same origins lie inside, or just on the surface
  // of, all three.
  const ColliderShape shapes[] = {ColliderShape::Box(Vec3{2.f}), ColliderShape::Sphere(1.f),
                                  ColliderShape::Capsule(1.f, 3.f)};
  for (const ColliderShape& shape : shapes) {
    PhysicsWorld world;
    const BodyId around = world.Add(shape, false, kDefaultLayer, 1);
    world.SetPose(around, Vec3{0.f}, Quat{1.f, 0.f, 0.f, 0.f}, Vec3{1.f});
    const BodyId next = world.Add(ColliderShape::Box(Vec3{2.f}), false, kDefaultLayer, 2);
    world.SetPose(next, {6.f, 0.f, 0.f}, Quat{1.f, 0.f, 0.f, 0.f}, Vec3{1.f});
    // The last origin, x = 1, is exactly on the surface and counts as inside: the ray leaves the
    // body without a hit. The next box's face is at x = 5, so from 0.9 the distance is 4.1.
    for (const Vec3 origin : {Vec3{0.f}, Vec3{0.9f, 0.f, 0.f}, Vec3{0.99f, 0.f, 0.f}, Vec3{1.f, 0.f, 0.f}}) {
      const auto hit = world.Raycast(origin, kRight, kInfinity);
      ASSERT_TRUE(hit) << int(shape.kind) << " from x=" << origin.x;
      EXPECT_EQ(hit->userData, 2u) << int(shape.kind) << " from x=" << origin.x;
      EXPECT_NEAR(hit->distance, 5.f - origin.x, kTolerance) << int(shape.kind) << " from x=" << origin.x;
    }
    // Just outside, the same body is hit again.
    const auto outside = world.Raycast({-1.1f, 0.f, 0.f}, kRight, kInfinity);
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->userData, 1u) << int(shape.kind);
  }
}

TEST_F(RaycastTest, RayFromInsideATriggerHitsTheNextCollider) {
  // A trigger around the origin is left behind just as a solid is, so a ray cast from within a
  // detection volume can still find what lies beyond.
  Box(Vec3{0.f}, Vec3{3.f}, 1, /*trigger=*/true);
  Box({5.f, 0.f, 0.f}, Vec3{2.f}, 2);
  EXPECT_EQ(HitAlongX(Vec3{0.f}), 2u);
}

// A ray along +x from x = -20 meets each shape's surface at the expected x.
TEST_F(RaycastTest, ShapesFollowTheirCentreSizeRotationAndScale) {
  // One row holds a shape with its pose, the height and depth of the ray, and the x where it
  // should meet the surface. The name is printed on failure, since all rows share the same checks.
  struct Case {
    const char* name;
    ColliderShape shape;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    float rayY, rayZ;
    float expectedX;  // NaN: miss
  };
  const Quat none{1.f, 0.f, 0.f, 0.f};
  const float miss = std::numeric_limits<float>::quiet_NaN();
  // Off axis, a sphere of radius 1 at height 0.6 is met at -sqrt(1 - 0.36) = -0.8. The capsule's
  // core ends at y = 0.5, so a ray at 0.8 is 0.3 above it and meets the cap at -sqrt(0.25 - 0.09)
  // = -0.4. Scale comes before rotation: a centre at z = 2 scaled by 2 is at 4, a quarter turn
  // about y brings it to x = 4, and half the scaled size puts the face at 3.
  const Case cases[] = {
      {"sphere", ColliderShape::Sphere(1.5f), Vec3{0.f}, none, Vec3{1.f}, 0.f, 0.f, -1.5f},
      {"sphere off axis", ColliderShape::Sphere(1.f), Vec3{0.f}, none, Vec3{1.f}, 0.6f, 0.f, -0.8f},
      {"sphere scaled by its largest axis",
       ColliderShape::Sphere(1.f),
       Vec3{0.f},
       none,
       {0.5f, -3.f, 1.f},
       0.f,
       0.f,
       -3.f},
      {"sphere centre scaled", ColliderShape::Sphere(1.f, {1.f, 0.f, 0.f}), Vec3{0.f}, none, Vec3{2.f}, 0.f,
       0.f, 0.f},
      {"unlimited ray grazing a small far sphere",
       ColliderShape::Sphere(0.1f),
       {80.f, 0.f, 0.f},
       none,
       Vec3{1.f},
       0.099f,
       0.f,
       80.f - std::sqrt(0.1f * 0.1f - 0.099f * 0.099f)},
      {"unlimited ray grazing a far capsule",
       ColliderShape::Capsule(0.1f, 4.f),
       {80.f, 0.f, 0.f},
       none,
       Vec3{1.f},
       0.f,
       0.099f,
       80.f - std::sqrt(0.1f * 0.1f - 0.099f * 0.099f)},
      {"capsule side", ColliderShape::Capsule(0.5f, 2.f), Vec3{0.f}, none, Vec3{1.f}, 0.4f, 0.f, -0.5f},
      {"capsule cap", ColliderShape::Capsule(0.5f, 2.f), Vec3{0.f}, none, Vec3{1.f}, 0.8f, 0.f, -0.4f},
      {"capsule above its top", ColliderShape::Capsule(0.5f, 2.f), Vec3{0.f}, none, Vec3{1.f}, 1.05f, 0.f,
       miss},
      {"capsule radius by larger of x and z",
       ColliderShape::Capsule(0.5f, 2.f),
       Vec3{0.f},
       none,
       {1.f, 1.f, 3.f},
       0.f,
       0.f,
       -1.5f},
      {"capsule height by y",
       ColliderShape::Capsule(0.5f, 2.f),
       Vec3{0.f},
       none,
       {1.f, 2.f, 1.f},
       1.2f,
       0.f,
       -0.5f},
      {"capsule shorter than its diameter is a sphere", ColliderShape::Capsule(1.f, 0.5f), Vec3{0.f}, none,
       Vec3{1.f}, 0.f, 0.f, -1.f},
      {"capsule lying on its side", ColliderShape::Capsule(0.5f, 4.f), Vec3{0.f}, Euler(0.f, 0.f, 90.f),
       Vec3{1.f}, 0.f, 0.f, -2.f},
      {"box scaled per axis",
       ColliderShape::Box({2.f, 2.f, 2.f}),
       {3.f, 0.f, 0.f},
       none,
       {2.f, 0.5f, 1.f},
       0.4f,
       0.f,
       1.f},
      {"box thinner than the ray height",
       ColliderShape::Box({2.f, 2.f, 2.f}),
       {3.f, 0.f, 0.f},
       none,
       {2.f, 0.5f, 1.f},
       0.6f,
       0.f,
       miss},
      {"box centre scaled and rotated", ColliderShape::Box(Vec3{1.f}, {0.f, 0.f, 2.f}), Vec3{0.f},
       Euler(0.f, 90.f, 0.f), Vec3{2.f}, 0.f, 0.f, 3.f},
      {"rotated long box", ColliderShape::Box({1.f, 1.f, 6.f}), Vec3{0.f}, Euler(0.f, 90.f, 0.f), Vec3{1.f},
       0.f, 0.f, -3.f},
      {"rotated long box seen across", ColliderShape::Box({1.f, 1.f, 6.f}), Vec3{0.f}, Euler(0.f, 90.f, 0.f),
       Vec3{1.f}, 0.f, 2.f, miss},
      {"box turned 45 degrees", ColliderShape::Box(Vec3{2.f}), Vec3{0.f}, Euler(0.f, 45.f, 0.f), Vec3{1.f},
       0.f, 0.f, -1.41421f},
  };
  for (const Case& c : cases) {
    PhysicsWorld world;
    const BodyId id = world.Add(c.shape, false, kDefaultLayer, 1);
    world.SetPose(id, c.position, c.rotation, c.scale);
    const auto hit = world.Raycast({-20.f, c.rayY, c.rayZ}, kRight, kInfinity);
    // NaN is unequal to everything, itself included, so comparing with the miss marker wouldn't
    // work.
    if (std::isnan(c.expectedX)) {
      EXPECT_FALSE(hit) << c.name;
    } else {
      ASSERT_TRUE(hit) << c.name;
      EXPECT_NEAR(hit->point.x, c.expectedX, kTolerance) << c.name;
      // The ray starts at x = -20, so a surface at x = -1.5 is 18.5 away.
      EXPECT_NEAR(hit->distance, c.expectedX + 20.f, kTolerance) << c.name;
    }
  }
}

TEST_F(RaycastTest, RaysSeeTheLatestPoseAndShape) {
  const BodyId box = Box({5.f, 0.f, 0.f}, Vec3{2.f}, 1);
  world_.SetPose(box, {5.f, 0.f, 10.f}, Quat{1.f, 0.f, 0.f, 0.f}, Vec3{1.f});
  // Nothing is called between the move and the ray, so SetPose itself has to make the new place
  // visible to rays.
  EXPECT_EQ(HitAlongX(Vec3{0.f}), 0u) << "moved away";
  world_.SetPose(box, {5.f, 0.f, 0.f}, Quat{1.f, 0.f, 0.f, 0.f}, Vec3{1.f});
  world_.SetShape(box, ColliderShape::Box(Vec3{6.f}));
  const auto hit = world_.Raycast(Vec3{0.f}, kRight, kInfinity);
  ASSERT_TRUE(hit);
  // With size 6 the near face moves from x = 4 to x = 5 - 3 = 2.
  EXPECT_NEAR(hit->distance, 2.f, kTolerance);
}

TEST_F(RaycastTest, DisabledAndRemovedBodiesAreNotHit) {
  const BodyId nearBox = Box({4.f, 0.f, 0.f}, Vec3{2.f}, 1);
  const BodyId farBox = Box({8.f, 0.f, 0.f}, Vec3{2.f}, 2);
  world_.SetEnabled(nearBox, false);
  EXPECT_EQ(HitAlongX(Vec3{0.f}), 2u);
  // The pose is changed while the body is out of the world's rays. Its near face is then at x = 1,
  // and the old pose would give a distance of 3 once it is enabled.
  world_.SetPose(nearBox, {2.f, 0.f, 0.f}, Quat{1.f, 0.f, 0.f, 0.f}, Vec3{1.f});
  world_.SetEnabled(nearBox, true);
  const auto hit = world_.Raycast(Vec3{0.f}, kRight, kInfinity);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->userData, 1u);
  EXPECT_NEAR(hit->distance, 1.f, kTolerance) << "a pose set while disabled holds once enabled";
  world_.Remove(nearBox);
  world_.Remove(farBox);
  EXPECT_EQ(HitAlongX(Vec3{0.f}), 0u);
}

// Scattered crates, each one twice in the same place (an exact tie for every ray that meets it), some of
// them triggers: a ray must hit first what an exact test of the bodies around it, taken in the broadphase's
// own order, hits first, the same one of the two twins included.
TEST_F(RaycastTest, RaysSettleTiesInTheBroadphaseOrder) {
  uint64_t user = 1;
  for (int x = 0; x < 8; ++x)
    for (int z = 0; z < 8; ++z) {
      // The small shifts by row and column keep the crates from lining up, and the sizes vary too,
      // so rays meet them at many different distances.
      const Vec3 at{3.f * x + 0.37f * z, 0.f, 3.f * z + 0.21f * x};
      const Vec3 size{0.6f + 0.05f * x, 1.f, 0.7f + 0.04f * z};
      // Twins share their place, size and trigger flag and differ just in body and user number, so
      // only the order of testing can decide between them.
      for (int twin = 0; twin < 2; ++twin) Box(at, size, user++, (x + z) % 3 == 0);
    }
  int hits = 0;
  std::vector<BodyId> around;
  for (const float length : {1.5f, 6.f, 40.f})
    for (int x = 0; x < 25; ++x)
      for (int z = 0; z < 25; ++z)
        for (int k = 0; k < 8; ++k) {
          const Vec3 origin{x - 1.3f, 0.2f, z - 1.1f};
          // The extra 10 degrees keep the rays off the axes and diagonals.
          const float a = glm::radians(45.f * k + 10.f);
          const Vec3 direction{std::sin(a), 0.f, std::cos(a)};
          const Vec3 end = origin + direction * length;
          around.clear();
          // Headings point to all sides, so the end may be smaller than the origin on an axis; min
          // and max put the corners in order for the query. The mask is the same as the ray's, or
          // the two ways would look at different bodies.
          world_.QueryBox(glm::min(origin, end), glm::max(origin, end), kAllLayersMask, around);
          // Tests the listed bodies in the order given, which makes the order of the query's
          // answer settle a tie.
          const auto expected = world_.RaycastAmong(around, origin, direction, length);
          const auto hit = world_.Raycast(origin, direction, length, kAllLayersMask);
          SCOPED_TRACE(::testing::Message() << "origin " << origin.x << ", " << origin.z << " heading "
                                            << 45 * k << " length " << length);
          ASSERT_EQ(hit.has_value(), expected.has_value());
          // Both missed, as the check before has just shown, so there is nothing to compare.
          if (!hit) continue;
          ++hits;
          EXPECT_EQ(hit->body, expected->body);
          // Compared exactly, without a tolerance: both ways must come to the very same float, or
          // near-equal hits could be ranked differently.
          EXPECT_EQ(hit->distance, expected->distance);
        }
  // Guards against a test that passes because nearly every ray missed.
  EXPECT_GT(hits, 1000) << "most crates should be met by some ray";
}

TEST_F(RaycastTest, BadLayersAndSizesFallBackToSoundValues) {
  // Layer 40 is out of range, the x size is negative and the z size is zero. The box must still
  // stand on the default layer with its face at 4 - 2 / 2 = 3, and be hit despite having no depth.
  Place(ColliderShape::Box({-2.f, 2.f, 0.f}), {4.f, 0.f, 0.f}, 1, false, 40);
  const auto hit = world_.Raycast(Vec3{0.f}, kRight, kInfinity, LayerBit(kDefaultLayer));
  ASSERT_TRUE(hit) << "an out-of-range layer becomes the default layer";
  EXPECT_NEAR(hit->distance, 3.f, kTolerance) << "a negative size is taken as its absolute value";
}

}  // namespace
}  // namespace ss
