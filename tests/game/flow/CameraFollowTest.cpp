/*
 * Checks that the camera rig copies the floor movement of a point ahead of the player and stops at
 * bounds drawn from the arena. The fixture builds a bare scene by hand, steps it at 50 frames a
 * second and moves the player directly, so each rig position can be worked out exactly. The last
 * test repeats the edge case in a real level, with the player walking to tapped spots.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "game/flow/CameraController.h"
#include "game/level/LevelGenerator.h"
#include "tests/engine/core/ObjectPhases.h"
#include "tests/support/PlayHarness.h"

namespace ss::test {
namespace {

// A rig, and a "player" whose child carries the follow with the followed point one unit ahead.
// Arena: x in [-20, 20], z in [-50, 40], so the rig may range over x [-15, 15] and z [2, 20].
class CameraFollow : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    SceneManager::Clear();
    SceneManager::Register("Follow", [](Scene&) {});
    SceneManager::LoadNow("Follow");
    LevelGenerator& g = Active().CreateObject("LevelGenerator").AddComponent<LevelGenerator>();
    g.SetEnabled(false);
    g.boundary_left = -20.f;
    g.boundary_right = 20.f;
    g.boundary_down = -50.f;
    g.boundary_top = 40.f;
    LevelGenerator::Instance = Ref<LevelGenerator>(g);
    rig_ = &Active().CreateObject("MainCamera");
    rig_->transform().SetPosition({0.f, 0.f, 2.f});
    rig_->transform().SetRotation(Euler(0.f, 10.f, 0.f));
    player_ = &Active().CreateObject("Player");
    player_->transform().SetPosition({0.f, 0.f, 2.f});
    GameObject& follow = Active().CreateObject("CameraFollow", player_);
    Active().CreateObject("Point", &follow).transform().SetLocalPosition({0.f, 0.f, 1.f});
    follow_ = &follow.AddComponent<CameraController>();
    // One frame before any movement lets the follow set its bounds, which the first test reads
    // straight after.
    Step();
  }
  void TearDown() override { SceneManager::Clear(); }
  Scene& Active() { return SceneManager::Active(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Time::BeginFrame(0.02);
      RunObjectPhases(Active());
    }
  }
  void Move(Vec3 by) {
    player_->transform().Translate(by);
    Step();
  }
  Vec3 Rig() const { return rig_->transform().position(); }

  GameObject* rig_ = nullptr;
  GameObject* player_ = nullptr;
  CameraController* follow_ = nullptr;
};

TEST_F(CameraFollow, TheRigFollowsTheFloorMovementOneToOneAndNeverTurnsOrRises) {
  // The x bounds lie 5 inside the walls, -20 + 5 and 20 - 5, and the upper z bound 20 inside the
  // top, 40 - 20. The lower z bound is 2 and does not come from -50.
  EXPECT_FLOAT_EQ(follow_->min_x, -15.f);
  EXPECT_FLOAT_EQ(follow_->max_x, 15.f);
  EXPECT_FLOAT_EQ(follow_->min_z, 2.f);
  EXPECT_FLOAT_EQ(follow_->max_z, 20.f);
  const Quat turn = rig_->transform().rotation();
  Move({3.f, 0.7f, 4.f});
  EXPECT_LT(Distance(Rig(), {3.f, 0.f, 6.f}), 1e-5f);
  EXPECT_LT(Angle(rig_->transform().rotation(), turn), 1e-3f);
  // Turning the player swings the followed point round it unless the follow object keeps a fixed rotation.
  player_->transform().SetRotation(Euler(0.f, 90.f, 0.f));
  // A point that swung with the player would go from one unit ahead to one unit sideways and drag
  // the rig with it.
  Step();
  EXPECT_LT(Distance(Rig(), {3.f, 0.f, 6.f}), 1e-4f);
  EXPECT_LT(Angle(follow_->transform().rotation(), Quat(1.f, 0.f, 0.f, 0.f)), 1e-3f);
}

TEST_F(CameraFollow, AtTheEdgeTheRigStopsAndComesBackAtOnceWhenThePointDoes) {
  for (int i = 0; i < 9; ++i) Move({2.f, 0.f, 0.f});  // the point at x 18
  EXPECT_FLOAT_EQ(Rig().x, 15.f);
  // The point goes back from 18 to 16 and the rig from 15 to 13. With the old offset it would have
  // stayed at 15 until the point was inside the bound again.
  Move({-2.f, 0.f, 0.f});
  EXPECT_FLOAT_EQ(Rig().x, 13.f) << "the clamped 3 units are the new offset";
  for (int i = 0; i < 3; ++i) Move({0.f, 0.f, -10.f});
  EXPECT_FLOAT_EQ(Rig().z, 2.f) << "never below 2, whatever the bottom boundary";
  // The player climbs from z -28 to 32; the rig goes from 2 to 12 and then stays at 20.
  for (int i = 0; i < 6; ++i) Move({0.f, 0.f, 10.f});
  EXPECT_FLOAT_EQ(Rig().z, 20.f);
  EXPECT_FLOAT_EQ(Rig().y, 0.f);
}

TEST(CameraFollowScenario, OnLevelThreeTheFollowStartsWithTheArenaAndKeepsTheRigInside) {
  PlayHarness h;
  h.StartLevel(3);
  ASSERT_TRUE(h.WaitForPlay());
  GameObject* player = LevelGenerator::Instance->Player.get();
  ASSERT_NE(player, nullptr);
  const CameraController* follow = player->GetComponentInChildren<CameraController>();
  ASSERT_NE(follow, nullptr);
  // Level 3: boundaries x -9 .. 9 and top z 42.
  EXPECT_FLOAT_EQ(follow->min_x, -4.f);
  EXPECT_FLOAT_EQ(follow->max_x, 4.f);
  EXPECT_FLOAT_EQ(follow->max_z, 22.f);
  GameObject* rig = h.Find("MainCamera");
  const float height = rig->transform().position().y;
  const auto walkTo = [&](Vec3 p) {
    h.TapWorld(p);
    return h.StepUntil([&] { return Distance(player->transform().position(), p) < 0.2f; }, 300);
  };
  ASSERT_TRUE(walkTo({6.f, 0.f, 7.f}));
  h.Step(3);
  // walkTo accepts a spot up to 0.2 from the target, so the real position is read and used below
  // in place of 6.
  const Vec3 edge = player->transform().position();
  EXPECT_NEAR(rig->transform().position().x, 4.f, 1e-4f) << "held at the edge";
  EXPECT_NEAR(rig->transform().position().z, edge.z, 1e-3f) << "both started at z 2";
  ASSERT_TRUE(walkTo({2.f, 0.f, 7.f}));
  h.Step(3);
  // Roughly 4 + 2 - 6 = 0, well inside the bounds, so no clamp disturbs the sum.
  EXPECT_NEAR(rig->transform().position().x, 4.f + player->transform().position().x - edge.x, 1e-3f)
      << "back by the distance walked back";
  EXPECT_FLOAT_EQ(rig->transform().position().y, height);
}

}  // namespace
}  // namespace ss::test
