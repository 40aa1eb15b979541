/*
 * Plays real levels through the play harness and watches the guards that the level generator
 * placed. Each test starts a level, waits until play is open and then steps frames while reading
 * guard state through the generator's list. Together they cover the tuning a guard receives, the
 * handover on a tutorial level, a shooting from first sight to the bullets' end, and long patrols
 * without a stall.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "game/guards/AiPlayerController.h"
#include "game/guards/AiPlayer_Upgration.h"
#include "game/guards/BulletScript.h"
#include "game/guards/FieldOfView.h"
#include "game/level/LevelGenerator.h"
#include "game/tutorial/AiPlayer_Tutorial.h"
#include "tests/support/PlayHarness.h"

namespace ss::test {
namespace {

// Returns raw pointers in list order, valid only while those guards exist, so callers fetch them
// again after stepping for long.
std::vector<AiPlayerController*> Guards() {
  std::vector<AiPlayerController*> out;
  for (const auto& g : LevelGenerator::Instance->AiPlayers)
    out.push_back(g->GetComponent<AiPlayerController>());
  return out;
}

TEST(GuardScenario, OnLevelTwelveTheGuardsTakeTheLevelTuningAndPatrolWithNoConeBuiltHeadless) {
  PlayHarness h;
  h.StartLevel(12);
  ASSERT_TRUE(h.WaitForPlay());
  ASSERT_TRUE(AiPlayer_Upgration::Instance);
  EXPECT_FLOAT_EQ(AiPlayer_Upgration::Instance->Speed, 5.6f);
  std::vector<Vec3> placed;
  // Start positions are matched to guards by index later, which relies on the list keeping its
  // order and on nobody being removed meanwhile.
  for (AiPlayerController* g : Guards()) placed.push_back(g->transform().position());
  h.Step(150);
  const auto guards = Guards();
  ASSERT_EQ(guards.size(), 4u);
  for (size_t i = 0; i < guards.size(); ++i) {
    AiPlayerController& g = *guards[i];
    EXPECT_TRUE(g.enabled());
    EXPECT_FLOAT_EQ(g.Speed, 5.6f);
    EXPECT_EQ(g.Range_When_AiDie, 30);
    EXPECT_EQ(g.boundary_left, LevelGenerator::Instance->boundary_left);
    EXPECT_EQ(g.boundary_top, LevelGenerator::Instance->boundary_top);
    EXPECT_GT(Distance(g.transform().position(), placed[i]), 0.5f)
        << g.gameObject().name() << " has not moved";
    const FieldOfView* cone = g.gameObject().GetComponentInChildren<FieldOfView>();
    // The mesh object itself must exist even though nothing fills it; only its vertex list stays
    // empty.
    ASSERT_NE(cone, nullptr);
    ASSERT_TRUE(cone->viewMesh);
    EXPECT_TRUE(cone->viewMesh->vertices().empty()) << "a headless run draws nothing, so no cone is built";
  }
}

TEST(GuardScenario, OnATutorialLevelEveryGuardControllerHandsOverToTheTutorialGuard) {
  PlayHarness h;
  h.StartLevel(1);
  ASSERT_TRUE(h.WaitForPlay());
  h.Step(2);
  // Each guard carries both controllers, and exactly one of the two may be enabled, or both would
  // steer the same guard.
  for (const auto& g : LevelGenerator::Instance->AiPlayers) {
    EXPECT_FALSE(g->GetComponent<AiPlayerController>()->enabled()) << g->name();
    EXPECT_TRUE(g->GetComponent<AiPlayer_Tutorial>()->enabled()) << g->name();
  }
  EXPECT_TRUE(AiPlayer_Upgration::Instance);  // the values are filled but not read
}

// A floor point 3 units from the guard with a clear horizontal line from the guard's sight height.
// A free spot 3 units in front of the guard (its detection reaches ahead of it).
std::optional<Vec3> ClearSpotNear(const Vec3& guard, float guardHeading) {
  // Straight ahead is tried first, then 30 and 60 degrees to either side.
  for (float turn : {0.f, 30.f, -30.f, 60.f, -60.f}) {
    const Vec3 dir = DirectionOfHeading(guardHeading + turn);
    const Vec3 spot = guard + 3.f * dir;
    // The level ray runs half a unit past the spot, so a wall just behind it also rules it out.
    // The second ray drops from 3 units up and stops 0.1 above the guard's floor height, finding
    // anything that stands there without hitting the floor itself.
    if (!Physics::Raycast({guard.x, 1.f, guard.z}, dir, 3.5f) &&
        !Physics::Raycast(spot + Vec3(0, 3, 0), {0, -1, 0}, 2.9f))
      return Vec3(spot.x, 0.f, spot.z);
  }
  return std::nullopt;
}

TEST(GuardScenario, AGuardThatSeesThePlayerFiresAndItsBulletsEndAtTheArenaWalls) {
  PlayHarness h;
  h.StartLevel(12);
  ASSERT_TRUE(h.WaitForPlay());
  AiPlayerController& g = *Guards().front();
  const auto spot = ClearSpotNear(g.transform().position(), g.transform().heading());
  ASSERT_TRUE(spot);
  LevelGenerator::Instance->Player->transform().SetPosition(*spot);
  ASSERT_TRUE(h.StepUntil([&] { return g._isFiring; }, 5));
  EXPECT_TRUE(
      h.StepUntil([] { return !SceneManager::Active().FindObjectsOfType<BulletScript>().empty(); }, 8));
  // Whatever happens to the player, no bullet flies for ever: the arena's walls end them all.
  LevelGenerator::Instance->Player->SetActive(false);
  // The wait also ends once the guard stops firing, when shots may still be in the air. The
  // further 200 steps give those time to end, and any bullet found afterwards must still be within
  // 200 units of the guard.
  ASSERT_TRUE(h.StepUntil(
      [&] { return SceneManager::Active().FindObjectsOfType<BulletScript>().empty() || !g._isFiring; }, 600));
  h.Step(200);
  for (const BulletScript* b : SceneManager::Active().FindObjectsOfType<BulletScript>())
    EXPECT_LT(Distance(b->transform().position(), g.transform().position()), 200.f);
}

// Level 19 has a pillar corner where guards used to park for good, walking on the spot with corners left.
TEST(GuardScenario, WithThePlayerSwitchedOffNoPatrollingGuardStaysInPlaceForTenSeconds) {
  PlayHarness h(2);
  h.StartLevel(19);
  ASSERT_TRUE(h.WaitForPlay());
  LevelGenerator::Instance->Player->SetActive(false);
  // `anchor` is where the guard last counted as moving and `since` is the game time of that
  // moment.
  struct Watch {
    Ref<GameObject> guard;
    Vec3 anchor;
    double since;
  };
  std::vector<Watch> watches;
  for (const auto& g : LevelGenerator::Instance->AiPlayers)
    watches.push_back({g, g->transform().position(), Time::time()});
  ASSERT_EQ(watches.size(), 5u);
  const double end = Time::time() + 90.0;
  while (Time::time() < end) {
    h.Step();
    for (Watch& w : watches) {
      ASSERT_TRUE(w.guard);
      const Vec3 p = w.guard->transform().position();
      // Movement is measured from the anchor, not from the previous frame. A guard creeping 0.02 a
      // frame resets its clock after about five frames, while one jittering within 0.1 never does.
      // An agent that is stopped on purpose is not a stall, so it resets the clock too.
      if (w.guard->GetComponent<NavMeshAgent>()->isStopped() || Distance(p, w.anchor) >= 0.1f) {
        w.anchor = p;
        w.since = Time::time();
      }
      // A guard anchored at 12 s that is still within 0.1 of that point at 22 s fails the test.
      ASSERT_LT(Time::time() - w.since, 10.0)
          << w.guard->name() << " has stood at " << FormatPosition(p) << " since " << w.since << " s";
    }
  }
}

}  // namespace
}  // namespace ss::test
