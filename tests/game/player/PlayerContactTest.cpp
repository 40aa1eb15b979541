/*
 * Puts bullets and guards onto the player and checks what each contact does to health, alerts,
 * effects and the end of the level. A test places an overlapping collider and calls Step, which
 * delivers the contact, then reads the result from the player, the guards or the game controller.
 * Guards added before StartPlayer enter the player's count by themselves. Tests that add them
 * later set the totals by hand.
 */
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "tests/game/player/PlayerRig.h"

namespace ss::test {
namespace {

using PlayerContacts = PlayerRig;

// The tests read the x scale of this object as the share of health left.
GameObject& FillOf(const PlayerController& c) { return c.Health_Bar->child(0).child(0); }

// In the rig an alert lasts 100 s, so earlier ones are still running and the number grows with
// each new alert.
int Alerts(GameObject& guard) {
  return guard.GetComponent<AiPlayerController>()->RunningSequences("SetNoraml");
}

TEST_F(PlayerContacts, HitsOnlyMoreThanOneSecondAfterThePreviousHitAlertTheGuards) {
  GameObject& a = AddGuard({20.f, 0.f, 20.f});
  GameObject& b = AddGuard({-20.f, 0.f, 20.f});
  StartPlayer();
  struct Case {
    double at;
    int alertsAfter;
  };
  // The hit at 10.5 comes 0.5 s after the one before and adds no alert, while 11.7 comes 1.2 s
  // after and adds a second. All three still cost health: 8 - 3 = 5.
  for (const Case c : {Case{10.0, 1}, Case{10.5, 1}, Case{11.7, 2}}) {
    // StepTo stops one frame early, so the Step after the bullet is placed lands exactly on `at`.
    StepTo(c.at);
    Bullet();
    Step();
    EXPECT_NEAR(Time::time(), c.at, 1e-6);
    EXPECT_EQ(Alerts(a), c.alertsAfter) << "hit at " << c.at;
    EXPECT_EQ(Alerts(b), c.alertsAfter) << "hit at " << c.at;
  }
  EXPECT_EQ(Controller().playerHealth, 5);
  EXPECT_FLOAT_EQ(Controller().time, 11.7f);
}

TEST_F(PlayerContacts, EachHitCostsAnEighthOfTheBarBleedsTowardsTheBulletAndDestroysIt) {
  StartPlayer();
  GameObject& bullet = Bullet();
  // Taken before the Step, because the plain reference must not be used once the bullet is
  // destroyed, whereas the Ref then tests false.
  const Ref<GameObject> shot(bullet);
  Step();
  PlayerController& c = Controller();
  EXPECT_EQ(c.playerHealth, 7);
  EXPECT_FLOAT_EQ(FillOf(c).transform().localScale().x, 0.875f);
  EXPECT_FALSE(shot) << "the bullet is destroyed";
  ASSERT_TRUE(c.BloodParticle);
  EXPECT_TRUE(c.BloodParticle->isPlaying());
  // The effect takes the player's x and z and only the height from the bullet, which lies 0.3 to
  // the side.
  const Vec3 blood = c.BloodParticle->transform().position();
  EXPECT_NEAR(blood.x, 0.f, 1e-4);
  EXPECT_NEAR(blood.y, 1.1f, 1e-4) << "at the bullet's height";
  EXPECT_NEAR(blood.z, 2.f, 1e-4);
  EXPECT_NEAR(HeadingOf(c.BloodParticle->transform().forward()), 90.f, 0.1f) << "facing the bullet at +x";
}

TEST_F(PlayerContacts, TheEighthHitEmptiesTheBarHidesLineAndPlayerCallsOffTheGuardsAndFailsTheLevel) {
  GameObject& a = AddGuard({20.f, 0.f, 20.f});
  GameObject& b = AddGuard({-20.f, 0.f, 20.f});
  StartPlayer();
  PlayerController& c = Controller();
  // Seven of eight hits must leave the player standing, so the eighth alone accounts for
  // everything checked after it.
  for (int hit = 1; hit <= 7; ++hit) {
    Bullet();
    Step();
  }
  EXPECT_TRUE(player_->activeSelf());
  EXPECT_FALSE(Game()._gameOver);
  Bullet();
  Step();
  EXPECT_EQ(c.playerHealth, 0);
  EXPECT_FLOAT_EQ(FillOf(c).transform().localScale().x, 0.f);
  EXPECT_FALSE(c.lineRenderer->gameObject().activeSelf());
  EXPECT_FALSE(player_->activeSelf());
  for (GameObject* g : {&a, &b})
    EXPECT_FLOAT_EQ(g->GetComponent<NavMeshAgent>()->angularSpeed(), 120.f) << g->name();
  EXPECT_TRUE(Game()._gameOver);
  EXPECT_EQ(Game().RunningSequences("Level_Failed_1"), 1);
}

TEST_F(PlayerContacts, KillsShowTheDeathEffectsInTurnLeavingOutTheLastOne) {
  StartPlayer();
  PlayerController& c = Controller();
  ASSERT_EQ(c.DieEffects.size(), 3u);
  // With ten to go, four kills cannot complete the level and cut the sequence short.
  c.totalAiPlayer = c.remainingAiPlayer = 10;
  std::vector<size_t> shown;
  for (int kill = 0; kill < 4; ++kill) {
    // Each body somewhere else, so that only the effect just shown stands there.
    GameObject& guard =
        AddGuard(player_->transform().position() + Vec3(0.1f * static_cast<float>(kill + 1), 0.f, 0.f), true);
    Step();
    // The effect just shown is found by its place. The bodies stand 0.1 apart, far more than the
    // 1e-4 allowed, so an effect left at an earlier body is not counted again.
    for (size_t k = 0; k < c.DieEffects.size(); ++k)
      if (Distance(c.DieEffects[k]->transform().position(), guard.transform().position()) < 1e-4f)
        shown.push_back(k);
    guard.transform().SetPosition({50.f, 0.f, 50.f});  // off the player before the next guard comes
    Step();
  }
  EXPECT_EQ(shown, (std::vector<size_t>{0, 1, 0, 1}));
  EXPECT_EQ(c.remainingAiPlayer, 6);
}

TEST_F(PlayerContacts, AKillCountsAlertsTheOtherGuardsAndTheLastOneCompletesTheLevelOnce) {
  GameObject& far = AddGuard({20.f, 0.f, 20.f});
  StartPlayer();
  PlayerController& c = Controller();
  ASSERT_EQ(c.remainingAiPlayer, 1);
  GameObject& near = AddGuard(player_->transform().position() + Vec3(0.2f, 0.f, 0.f), true);
  // `near` came after the count was taken, so the totals are raised to match the two guards.
  c.totalAiPlayer = c.remainingAiPlayer = 2;
  Step();
  EXPECT_EQ(c.remainingAiPlayer, 1);
  EXPECT_TRUE(near.GetComponent<AiPlayerController>()->_isDie);
  EXPECT_EQ(Alerts(far), 1) << "the other guard is alerted";
  EXPECT_EQ(Alerts(near), 0) << "the killed one is not";
  EXPECT_FALSE(Game()._gameOver);

  // `far` was added without a body and could not be touched. It gets its tag and collider only
  // now, so that the last kill happens in a step of its own.
  far.SetTag("Aiplayer");
  far.AddComponent<Collider>(ColliderShape::Sphere(0.4f, {0.f, 1.f, 0.f}), true);
  far.transform().SetPosition(player_->transform().position());
  Step();
  EXPECT_EQ(c.remainingAiPlayer, 0);
  EXPECT_TRUE(Game()._gameOver);
  EXPECT_FALSE(c.lineRenderer->gameObject().activeSelf());
  EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 4);
  EXPECT_EQ(Game().RunningSequences("Level_Completed_1"), 1);

  // Another contact with a body that is still there changes nothing.
  near.transform().SetPosition({30.f, 0.f, 30.f});
  Step();
  near.transform().SetPosition(player_->transform().position());
  Step();
  EXPECT_EQ(c.remainingAiPlayer, 0);
  EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 4) << "completed once";
}

TEST_F(PlayerContacts, ASecondTouchOfADyingGuardIsNoSecondKill) {
  AddGuard({20.f, 0.f, 20.f});
  AddGuard({-20.f, 0.f, 20.f});
  StartPlayer();
  PlayerController& c = Controller();
  GameObject& guard = AddGuard(player_->transform().position() + Vec3(0.2f, 0.f, 0.f), true);
  // Two are counted although three guards are listed: the first kill leaves 1, and a wrongly
  // counted second touch would reach 0 and end the level.
  c.totalAiPlayer = c.remainingAiPlayer = 2;
  Step();
  ASSERT_EQ(c.remainingAiPlayer, 1);
  const Vec3 body = guard.transform().position();
  // One step far away ends the contact, so the return makes a new one rather than continuing the
  // old.
  guard.transform().SetPosition({30.f, 0.f, 30.f});
  Step();
  guard.transform().SetPosition(body);
  Step();
  EXPECT_EQ(c.remainingAiPlayer, 1);
  EXPECT_FALSE(Game()._gameOver) << "a guard is still alive";
  EXPECT_EQ(c.i, 1) << "no second death effect";
}

TEST_F(PlayerContacts, NothingIsTakenOnATutorialLevelOrAfterTheLevelIsOver) {
  StartPlayer();
  PlayerController& c = Controller();
  // The level number changes after the player has started, so it has to be read when the hit
  // arrives. It goes back to 3 below, which leaves _gameOver as the only reason to ignore the
  // second bullet.
  Prefs::SetInt("CurrentLevel", 2);
  Bullet();
  Step();
  EXPECT_EQ(c.playerHealth, 8);
  Prefs::SetInt("CurrentLevel", 3);
  Game()._gameOver = true;
  Bullet();
  Step();
  EXPECT_EQ(c.playerHealth, 8);
}

}  // namespace
}  // namespace ss::test
