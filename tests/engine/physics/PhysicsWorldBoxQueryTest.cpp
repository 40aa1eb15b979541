// Rays cast among the bodies one box query gathered: for rays inside the box, the same answer as a ray
// cast through the whole world.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace ss {
namespace {

// Stands for a ray without a length limit.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

bool Holds(const std::vector<BodyId>& ids, BodyId id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Walls, crates, pillars and triggers strewn over a 60-unit square, some on other layers or switched off.
TEST(BoxQueryTest, FansOfRaysInsideTheGatheredBoxHitWhatRaysThroughTheWholeWorldHit) {
  // The fixed seed makes the generator repeat its sequence, so a failing fan and ray number can be
  // found again.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> across(-30.f, 30.f), size(0.3f, 6.f), angle(0.f, 360.f),
      unit(0.f, 1.f);
  PhysicsWorld world;
  std::vector<BodyId> bodies;
  for (int i = 0; i < 400; ++i) {
    // Cycles through three shape kinds, so each makes up about a third of the bodies.
    const auto kind = static_cast<ColliderShape::Kind>(i % 3);
    const ColliderShape shape{kind, Vec3{0.f, 0.5f, 0.f}, Vec3{size(rng), size(rng), size(rng)}};
    // The test for 11 comes first: body 44 is a multiple of both 11 and 4 and lands on the ignored
    // layer, body 8 goes to layer 8, and body 7 to the default one.
    const int layer = i % 11 == 0 ? kIgnoreRaycastLayer : (i % 4 == 0 ? 8 : kDefaultLayer);
    // Numbering from 1 gives each body its own non-zero user data, so a mix-up between two bodies
    // shows.
    const BodyId id = world.Add(shape, i % 5 == 0, layer, static_cast<uint64_t>(i + 1));
    world.SetPose(id, {across(rng), unit(rng) - 0.5f, across(rng)}, Euler(0.f, angle(rng), 0.f),
                  Vec3{1.f, 1.f + unit(rng), 1.f});
    if (i % 13 == 0) world.SetEnabled(id, false);
    bodies.push_back(id);
  }
  int hits = 0, misses = 0;
  for (int fan = 0; fan < 60; ++fan) {
    const Vec3 origin{across(rng), 0.03f, across(rng)};
    // Serves as both the half width of the box and the length of the rays. As the rays run level,
    // none can leave the box, and that is the condition for both casts to agree.
    const float radius = 9.5f;
    std::vector<BodyId> near;
    world.QueryBox(origin - Vec3(radius, 0.01f, radius), origin + Vec3(radius, 0.01f, radius),
                   kDefaultRaycastMask, near);
    // The box covers 19 x 19 of the 60 x 60 square, about a tenth, so half of the bodies is a
    // generous limit.
    ASSERT_LT(near.size(), bodies.size() / 2) << "a box query gathers the neighbourhood, not the world";
    for (int ray = 0; ray < 23; ++ray) {
      const float heading = (angle(rng) - 180.f) * kDegToRad;
      // A unit vector in the horizontal plane, so distances along the ray are world units; heading
      // 0 points along +z.
      const Vec3 direction{std::sin(heading), 0.f, std::cos(heading)};
      const auto among = world.RaycastAmong(near, origin, direction, radius);
      const auto whole = world.Raycast(origin, direction, radius);
      SCOPED_TRACE(::testing::Message() << "fan " << fan << " ray " << ray);
      ASSERT_EQ(among.has_value(), whole.has_value());
      if (!whole) {
        ++misses;
        continue;
      }
      ++hits;
      EXPECT_EQ(among->body, whole->body);
      EXPECT_EQ(among->userData, whole->userData);
      // Compared exactly, without a tolerance: a ray among the gathered bodies must give the very
      // same number as one through the world.
      EXPECT_EQ(among->distance, whole->distance);
      EXPECT_EQ(among->point, whole->point);
    }
  }
  // Of 60 x 23 = 1380 rays, enough must hit and enough must miss, or the comparisons above would
  // prove little.
  EXPECT_GT(hits, 200) << "the fans should mostly meet something";
  EXPECT_GT(misses, 50) << "and some rays should run free";
}

TEST(BoxQueryTest, QueriesAndRaysAmongThemSkipOtherLayersSwitchedOffAndRemovedBodies) {
  PhysicsWorld world;
  // Unit cubes that share the user data 7, so the checks below tell them apart by body id. They
  // stand in a row along x, where one ray can meet them in turn.
  auto box = [&](Vec3 at, int layer) {
    const BodyId id = world.Add(ColliderShape::Box(Vec3{1.f}), false, layer, 7);
    world.SetPose(id, at, Quat{1.f, 0.f, 0.f, 0.f}, Vec3{1.f});
    return id;
  };
  const BodyId ignored = box({2.f, 0.f, 0.f}, kIgnoreRaycastLayer);
  const BodyId offLater = box({4.f, 0.f, 0.f}, kDefaultLayer);
  const BodyId removedLater = box({6.f, 0.f, 0.f}, kDefaultLayer);
  const BodyId far = box({8.f, 0.f, 0.f}, kDefaultLayer);
  const BodyId outside = box({20.f, 0.f, 0.f}, kDefaultLayer);
  const BodyId off = box({3.f, 0.f, 0.f}, kDefaultLayer);
  world.SetEnabled(off, false);

  // This list is gathered once and kept while the world changes below; the later rays test how an
  // old list is treated.
  std::vector<BodyId> near;
  world.QueryBox({0.f, -1.f, -1.f}, {10.f, 1.f, 1.f}, kDefaultRaycastMask, near);
  EXPECT_FALSE(Holds(near, ignored)) << "a layer outside the mask is not gathered";
  EXPECT_FALSE(Holds(near, off)) << "a switched-off body is in no query";
  EXPECT_FALSE(Holds(near, outside));
  EXPECT_TRUE(Holds(near, offLater) && Holds(near, removedLater) && Holds(near, far));
  std::vector<BodyId> all;
  world.QueryBox({10.f, 1.f, 1.f}, {0.f, -1.f, -1.f}, kAllLayersMask, all);
  EXPECT_TRUE(Holds(all, ignored)) << "corners in either order; the mask names the layer";

  const Vec3 x{1.f, 0.f, 0.f};
  // The cubes at x = 2 and x = 3 are nearer but were not gathered, so the first hit is the one at
  // 4.
  ASSERT_EQ(world.RaycastAmong(near, Vec3{0.f}, x, kInfinity)->body, offLater);
  world.SetEnabled(offLater, false);
  EXPECT_EQ(world.RaycastAmong(near, Vec3{0.f}, x, kInfinity)->body, removedLater)
      << "a body switched off after the query is passed through";
  world.Remove(removedLater);
  // The new cube stands exactly where the removed one stood. The old id in the list must not lead
  // to it, so the ray goes on to the cube at x = 8.
  const BodyId reused = box({6.f, 0.f, 0.f}, kDefaultLayer);  // takes the removed body's slot
  EXPECT_EQ(world.RaycastAmong(near, Vec3{0.f}, x, kInfinity)->body, far) << "a stale id is skipped";
  EXPECT_NE(reused, removedLater);
  // The ray starts at the centre of the cube at x = 8. The one at x = 20 lies ahead but is not in
  // the list, so nothing is left to hit.
  EXPECT_FALSE(world.RaycastAmong(near, {8.f, 0.f, 0.f}, x, kInfinity)) << "the origin's own body is not hit";
  EXPECT_FALSE(world.RaycastAmong(near, Vec3{0.f}, Vec3{0.f}, kInfinity)) << "no direction, no ray";
}

}  // namespace
}  // namespace ss
