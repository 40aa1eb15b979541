#include <gtest/gtest.h>

#include "tests/game/guards/GuardWorld.h"

namespace ss::test {
namespace {

// One guard at the origin that keeps to its spot (the arena is its own position), a wall block to its
// north-east that hides the player standing at (5, 0, 12), and the player out of reach at (0, 0, 15).
class GuardAlarm : public GuardWorld {
 protected:
  static constexpr Vec3 kBehindWall{5.f, 0.f, 12.f};

  void SetUp() override {
    GuardWorld::SetUp();
    Wall({5.f, 1.f, 8.f}, {4.f, 2.f, 0.5f});
    generator->boundary_left = generator->boundary_right = 0.f;
    generator->boundary_down = generator->boundary_top = 0.f;
  }
  AiPlayerController& StartedGuard() {
    AiPlayerController& g = Guard({0.f, 0.f, 0.f});
    Step(2);
    return g;
  }
  // Opens fire: the player steps into the detection volume with a clear line; two frames later it fires.
  AiPlayerController& FiringGuard(GameObject& player) {
    AiPlayerController& g = StartedGuard();
    player.transform().SetPosition({0.f, 0.f, 6.f});
    Step(2);
    EXPECT_TRUE(g._isFiring);
    return g;
  }
};

TEST_F(GuardAlarm, TheFirstSightTestComesOneFrameAfterTheEntryAndAClearLineOpensFire) {
  GameObject& player = Player({0.f, 0.f, 15.f});
  AiPlayerController& g = StartedGuard();
  Step(3);
  ASSERT_FALSE(g._playerEnter);
  player.transform().SetPosition({0.f, 0.f, 6.f});
  Step();  // the entry
  EXPECT_TRUE(g._playerEnter);
  EXPECT_FALSE(g._isFiring);
  EXPECT_EQ(g.RunningSequences("Check_For_Firing"), 1);
  Step();  // the first sight test
  EXPECT_TRUE(g._isFiring);
  EXPECT_TRUE(g._playerDetected);
  EXPECT_TRUE(Gun(g).enabled());
  EXPECT_TRUE(Agent(g).isStopped());
  EXPECT_EQ(Animation(g), "shoot");
  EXPECT_EQ(g.RunningSequences("Check_For_Firing"), 0);
  EXPECT_EQ(g.RunningSequences("GetNewPath"), 0);
  EXPECT_EQ(g.RunningSequences("Check_Wall_ToStop_Firing"), 1);
}

TEST_F(GuardAlarm, AWallBetweenThemStopsTheWatchButThePlayerLeavingTheVolumeEndsIt) {
  GameObject& player = Player({0.f, 0.f, 15.f});
  AiPlayerController& g = StartedGuard();
  player.transform().SetPosition({3.8f, 0.f, 8.4f});  // inside the volume, hidden by the wall
  Step(20);
  EXPECT_TRUE(g._playerEnter);
  EXPECT_FALSE(g._isFiring);
  EXPECT_EQ(g.RunningSequences("Check_For_Firing"), 1);
  player.transform().SetPosition({0.f, 0.f, 15.f});
  Step(2);
  EXPECT_FALSE(g._playerEnter);
  EXPECT_EQ(g.RunningSequences("Check_For_Firing"), 0);
}

TEST_F(GuardAlarm, FireCeasesInTheFirstFrameAfterHalfASecondWhoseSightRayHitsAWall) {
  GameObject& player = Player({0.f, 0.f, 15.f});
  AiPlayerController& g = FiringGuard(player);
  player.transform().SetPosition(kBehindWall);
  Step(25);  // 0.5 s: the fire control has not looked yet
  EXPECT_TRUE(g._isFiring);
  EXPECT_TRUE(Gun(g).enabled());
  Step();
  EXPECT_FALSE(g._isFiring);
  EXPECT_FALSE(g._playerDetected);
  EXPECT_FALSE(Gun(g).enabled());
  EXPECT_FALSE(Agent(g).isStopped());
  // The player is within Range_When_FireBullet (30): the guard hunts at alert speed.
  EXPECT_EQ(g.RunningSequences("Follow_Player_Some_Time"), 1);
  EXPECT_FLOAT_EQ(Agent(g).speed(), 5.6f);
}

TEST_F(GuardAlarm, FireGoesOnOutsideTheVolumeWhileTheLineIsClear) {
  GameObject& player = Player({0.f, 0.f, 15.f});
  AiPlayerController& g = FiringGuard(player);
  player.transform().SetPosition({-3.f, 0.f, 14.f});  // out of the volume, nothing in between
  // This arena is the guard's own spot, so its bullets end at once: count the shots instead.
  int shots = 0;
  for (int frame = 0; frame < 60; ++frame) {
    const size_t flying = Bullets().size();
    Step();
    if (Bullets().size() > flying) ++shots;
  }
  EXPECT_FALSE(g._playerEnter);
  EXPECT_TRUE(g._isFiring);
  EXPECT_GT(shots, 5);
  // The guard has turned to face the player.
  EXPECT_LT(
      Angle(g.transform().rotation(), LookRotation(player.transform().position() - g.transform().position())),
      1.f);
  player.transform().SetPosition(kBehindWall);
  Step();
  EXPECT_FALSE(g._isFiring);
}

TEST_F(GuardAlarm, APursuitWithFollowTimeThreeChasesForAboutHalfOfIt) {
  GameObject& player = Player({0.f, 0.f, -14.f}, false);
  AiPlayerController& g = StartedGuard();
  g.TimetoFollow = 3.f;
  g.FastMovement_After_AiPlayerDie();
  EXPECT_FLOAT_EQ(Agent(g).speed(), 5.6f);
  int followed = 0;
  Vec3 last = player.transform().position();
  for (int frame = 1; frame <= 100; ++frame) {
    player.transform().SetPosition(player.transform().position() + Vec3(0.05f, 0.f, 0.f));
    Step();
    if (Agent(g).destination() == player.transform().position()) {
      followed = frame;
      last = player.transform().position();
    }
  }
  EXPECT_GE(followed, 73);  // about 1.5 s at 50 frames a second
  EXPECT_LE(followed, 76);
  // Then it walks to the last recorded position, takes its next point ahead and returns to patrol later.
  ASSERT_TRUE(StepUntil([&] { return g.RunningSequences("Follow_Player_Some_Time") == 0; }, 500));
  EXPECT_LE(Distance(g.transform().position(), last), 0.3f + 0.2f);
  EXPECT_TRUE(g._getforwardPath);
  EXPECT_TRUE(g._getNewPath);
  EXPECT_EQ(g.RunningSequences("SetNoraml"), 1);
  Step();
  EXPECT_FALSE(g._getforwardPath);
}

TEST_F(GuardAlarm, AnAlertBeyondRangeLeavesTheGuardAtAlertSpeedUntilItCalmsDown) {
  Player({0.f, 0.f, -35.f}, false);
  AiPlayerController& g = StartedGuard();
  ASSERT_EQ(Animation(g), "walk");
  g.TimetoNormal = 1.f;
  g.FastMovement_After_FireBullet();
  EXPECT_EQ(g.RunningSequences("Follow_Player_Some_Time"), 0);
  EXPECT_EQ(g.RunningSequences("SetNoraml"), 1);
  Step();  // the next leg runs
  EXPECT_EQ(Animation(g), "run");
  Step(48);
  EXPECT_FLOAT_EQ(Agent(g).speed(), 5.6f);
  EXPECT_FLOAT_EQ(Agent(g).angularSpeed(), 250.f);
  EXPECT_FLOAT_EQ(Agent(g).acceleration(), 300.f);
  Step();  // 1 s after the alert
  EXPECT_FLOAT_EQ(Agent(g).speed(), 1.5f);
  EXPECT_FLOAT_EQ(Agent(g).angularSpeed(), 100.f);
  EXPECT_FLOAT_EQ(Agent(g).acceleration(), 100.f);
  EXPECT_EQ(Animation(g), "walk");
}

TEST_F(GuardAlarm, AHitOnThePlayerDoesNotReachAFiringGuardButAKillSendsItHuntingStillShooting) {
  GameObject& player = Player({0.f, 0.f, 15.f});
  AiPlayerController& g = FiringGuard(player);
  g.FastMovement_After_FireBullet();
  EXPECT_FLOAT_EQ(Agent(g).speed(), 1.5f);
  EXPECT_EQ(g.RunningSequences("Check_Wall_ToStop_Firing"), 1);
  g.FastMovement_After_AiPlayerDie();
  EXPECT_FLOAT_EQ(Agent(g).speed(), 5.6f);
  EXPECT_EQ(g.RunningSequences("Check_Wall_ToStop_Firing"), 0);
  EXPECT_EQ(g.RunningSequences("Follow_Player_Some_Time"), 1);
  // Without its fire control it keeps shooting even through a wall.
  player.transform().SetPosition(kBehindWall);
  Step(40);
  EXPECT_TRUE(g._isFiring);
  EXPECT_TRUE(Gun(g).enabled());
}

TEST_F(GuardAlarm, AfterThePlayerDiesTheGuardPatrolsSlowlyAndKeepsItsFiringFlag) {
  GameObject& player = Player({0.f, 0.f, 15.f});
  AiPlayerController& g = FiringGuard(player);
  g.FastMovement_After_AiPlayerDie();
  g.Normal_Movement_After_PlayerDie();
  EXPECT_FLOAT_EQ(Agent(g).speed(), 1.5f);
  EXPECT_FLOAT_EQ(Agent(g).angularSpeed(), 120.f);
  EXPECT_FLOAT_EQ(Agent(g).acceleration(), 100.f);
  EXPECT_FALSE(g._playerDetected);
  EXPECT_TRUE(g._getNewPath);
  EXPECT_EQ(Animation(g), "walk");
  EXPECT_TRUE(g._isFiring);
  EXPECT_TRUE(Gun(g).enabled());
  // A firing guard ignores the next hit alert.
  g.FastMovement_After_FireBullet();
  EXPECT_FLOAT_EQ(Agent(g).speed(), 1.5f);
}

TEST_F(GuardAlarm, AKilledGuardStopsAtOncePlaysDieAndIsRemovedOneSecondLater) {
  Player({0.f, 0.f, -14.f}, false);
  AiPlayerController& g = StartedGuard();
  g.FastMovement_After_AiPlayerDie();  // hunting
  Step(5);
  Ref<GameObject> guard(g.gameObject());
  g.Destroy_AiPlayer();
  EXPECT_TRUE(g._isDie);
  EXPECT_TRUE(Agent(g).isStopped());
  EXPECT_EQ(Animation(g), "die");
  EXPECT_FALSE(Gun(g).enabled());
  EXPECT_FALSE(g.gameObject().child(g.gameObject().childCount() - 1).activeSelf());
  EXPECT_EQ(g.gameObject().child(g.gameObject().childCount() - 1).name(), "ViewCone");
  for (const char* s : {"GetNewPath", "Follow_Player_Some_Time", "SetNoraml"})
    EXPECT_EQ(g.RunningSequences(s), 0) << s;
  Step(30);
  g.Destroy_AiPlayer();  // a second touch of the dying guard changes nothing
  g.FastMovement_After_AiPlayerDie();
  EXPECT_FLOAT_EQ(Agent(g).speed(), 5.6f);
  EXPECT_EQ(g.RunningSequences("Follow_Player_Some_Time"), 0);
  Step(19);
  ASSERT_TRUE(guard);
  EXPECT_EQ(generator->AiPlayers.size(), 1u);
  EXPECT_EQ(Animation(g), "die");
  Step();  // 1 s after the kill
  EXPECT_FALSE(guard);
  EXPECT_TRUE(generator->AiPlayers.empty());
}

TEST_F(GuardAlarm, ADyingGuardAndAnEndedLevelIgnoreThePlayer) {
  GameObject& player = Player({0.f, 0.f, 15.f});
  AiPlayerController& g = StartedGuard();
  controller->_gameOver = true;
  player.transform().SetPosition({0.f, 0.f, 6.f});
  Step(3);
  EXPECT_FALSE(g._playerEnter);
  EXPECT_FALSE(g._isFiring);
  g.FastMovement_After_AiPlayerDie();
  EXPECT_FLOAT_EQ(Agent(g).speed(), 1.5f);
}

}  // namespace
}  // namespace ss::test
