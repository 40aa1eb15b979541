/*
 * Plays the tutorial levels through taps and frames, from the hand-over between the two player
 * components to the last kill. A hint holds the guards still until one is tapped, the attack sets
 * them moving again, and a second after a kill the next hint appears. The fixture keeps raw
 * pointers into the loaded scene, so they must be fetched again after each load, as Start does.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/flow/GameController.h"
#include "game/level/LevelGenerator.h"
#include "game/player/PlayerController.h"
#include "game/tutorial/AiPlayer_Tutorial.h"
#include "game/tutorial/Player_Tutorial.h"
#include "tests/support/PlayHarness.h"

namespace ss::test {
namespace {

class TutorialScenario : public ::testing::Test {
 protected:
  void Start(int level) {
    h_.StartLevel(level);
    ASSERT_TRUE(h_.WaitForPlay());
    player_ = LevelGenerator::Instance->Player.get();
    ASSERT_NE(player_, nullptr);
    tutorial_ = player_->GetComponent<Player_Tutorial>();
    game_ = GameController::Instance.get();
  }
  // A removed guard leaves the list, so the indexes shift: after the first kill, index 0 is the
  // second guard. An index past the end throws.
  GameObject& Guard(size_t i) { return *LevelGenerator::Instance->AiPlayers.at(i); }
  bool HintShown() const { return game_->TutorialPanel->activeSelf() && game_->RedSpot->activeSelf(); }
  // Counts the frames stepped before the hint shows, 0 if it is already up and 200 if it never
  // comes.
  int FramesUntilHint() {
    int frames = 0;
    while (!HintShown() && frames < 200) {
      h_.Step();
      ++frames;
    }
    return frames;
  }
  // The spot takes x and z from the guard but keeps a fixed height of 2.6. All listed guards must
  // stand still, not only the marked one.
  void ExpectHintOver(GameObject& guard) {
    const Vec3 g = guard.transform().position(), spot = game_->RedSpot->transform().position();
    EXPECT_NEAR(spot.x, g.x, 1e-4f);
    EXPECT_NEAR(spot.y, 2.6f, 1e-5f);
    EXPECT_NEAR(spot.z, g.z, 1e-4f);
    for (auto& listed : LevelGenerator::Instance->AiPlayers)
      EXPECT_EQ(listed->GetComponent<NavMeshAgent>()->speed(), 0.f) << listed->name() << " stands still";
  }
  // Aims one unit above the guard's position, at its body rather than its feet, then steps the
  // frame in which the tap arrives.
  void TapGuard(GameObject& guard) {
    h_.TapWorld(guard.transform().position() + Vec3(0.f, 1.f, 0.f));
    h_.Step();
  }

  PlayHarness h_;
  GameObject* player_ = nullptr;
  Player_Tutorial* tutorial_ = nullptr;
  GameController* game_ = nullptr;
};

TEST_F(TutorialScenario, LevelOneTeachesTwoKillsWithAHintBeforeEachAndCompletes) {
  // The player object hands over at its first frame, a little before play opens.
  h_.StartLevel(1);
  // WaitForPlay would run past the hand-over, so this stops as soon as the generator has a player.
  ASSERT_TRUE(
      h_.StepUntil([] { return LevelGenerator::Instance && LevelGenerator::Instance->Player; }, 2000));
  player_ = LevelGenerator::Instance->Player.get();
  tutorial_ = player_->GetComponent<Player_Tutorial>();
  game_ = GameController::Instance.get();
  PlayerController& normal = *player_->GetComponent<PlayerController>();
  ASSERT_TRUE(h_.StepUntil([&] { return tutorial_->enabled(); }, 5));
  EXPECT_FALSE(normal.enabled()) << "handed over";
  EXPECT_FALSE(game_->_gameStart);
  h_.Step();  // the tutorial player's first frame
  EXPECT_EQ(tutorial_->totalAiPlayer, 2);
  EXPECT_EQ(game_->Remaining_Aiplayer_Txt->text(), "2 / 2");
  // One second at 0.02 s a frame is 50 frames, with one frame allowed either way.
  EXPECT_NEAR(FramesUntilHint(), 50, 1) << "one second later";
  EXPECT_TRUE(game_->_gameStart);
  ExpectHintOver(Guard(0));

  // Only a guard is taken while the hint is shown.
  const Vec3 destination = tutorial_->Player_NavMeshAgent->destination();
  h_.TapWorld({0.f, 0.f, 8.f});
  h_.Step(2);
  EXPECT_TRUE(HintShown());
  EXPECT_FALSE(tutorial_->_isAiPlayer);
  EXPECT_EQ(tutorial_->Player_NavMeshAgent->destination(), destination);

  GameObject& first = Guard(0);
  TapGuard(first);
  EXPECT_FALSE(game_->TutorialPanel->activeSelf());
  EXPECT_FALSE(game_->RedSpot->activeSelf());
  EXPECT_TRUE(tutorial_->_isAiPlayer);
  EXPECT_EQ(tutorial_->Aiplayer.get(), &first);
  EXPECT_TRUE(h_.Find("TargetAim")->activeSelf());
  // Taking a target releases every guard, not just the one under attack.
  for (auto& g : LevelGenerator::Instance->AiPlayers)
    EXPECT_EQ(g->GetComponent<NavMeshAgent>()->speed(), 1.f);
  h_.Step();
  TapGuard(Guard(1));
  EXPECT_EQ(tutorial_->Aiplayer.get(), &first) << "no new target during the attack";

  ASSERT_TRUE(h_.StepUntil([&] { return tutorial_->remainingAiPlayer == 1; }, 400));
  EXPECT_TRUE(first.GetComponent<AiPlayer_Tutorial>()->dying());
  EXPECT_EQ(game_->Remaining_Aiplayer_Txt->text(), "1 / 2");
  // Away from the dying body and straight back to it: the agent still heads there.
  player_->transform().SetPosition(player_->transform().position() + Vec3(0.f, 0.f, -2.5f));
  // 35 frames are 0.7 s, less than the second a dying body remains, so the player can meet it
  // again while it is still there.
  h_.Step(35);
  EXPECT_EQ(tutorial_->remainingAiPlayer, 1) << "no second kill of a dying guard";
  EXPECT_FALSE(game_->_gameOver);

  // With the 35 frames above this allows 65 since the kill, beyond the 50 that the hint needs. The
  // result is left to the next check.
  h_.StepUntil([&] { return HintShown(); }, 30);
  ASSERT_TRUE(HintShown()) << "the hint returns a second after the kill";
  ASSERT_EQ(LevelGenerator::Instance->AiPlayers.size(), 1u);
  GameObject& second = Guard(0);
  ExpectHintOver(second);

  TapGuard(second);
  ASSERT_TRUE(h_.StepUntil([&] { return tutorial_->remainingAiPlayer == 0; }, 600));
  EXPECT_TRUE(game_->_gameOver);
  EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 2);
  EXPECT_FALSE(tutorial_->lineRenderer->gameObject().activeSelf());
  // Two seconds, twice the delay of a hint, so a late one would have shown.
  h_.Step(100);
  EXPECT_FALSE(game_->TutorialPanel->activeSelf()) << "no hint after the last kill";
}

TEST_F(TutorialScenario, ANormalLevelLeavesTheTutorialPlayerOffAndDeafToContacts) {
  Start(3);
  h_.Step(3);
  EXPECT_FALSE(tutorial_->enabled());
  EXPECT_TRUE(player_->GetComponent<PlayerController>()->enabled());
  GameObject& bullet = player_->scene().CreateObject("TestBullet");
  bullet.SetTag("bullet");
  Collider& shot = bullet.AddComponent<Collider>(ColliderShape::Sphere(0.1f), true);
  // Called directly, so the check does not depend on whether physics reports contacts to a
  // disabled component.
  tutorial_->OnTriggerEnter(shot);
  EXPECT_EQ(tutorial_->playerHealth, 0) << "never enabled, never hit";
  EXPECT_EQ(player_->GetComponent<PlayerController>()->playerHealth, 8);
}

TEST_F(TutorialScenario, EveryTutorialGuardWalkingItsRouteArrivesAndStandsIdle) {
  for (int level : {1, 2}) {
    Start(level);
    // A hint sets the guards' speed to 0, which would stop them on their routes.
    player_->SetActive(false);  // no hint that holds the guards still
    for (auto& g : LevelGenerator::Instance->AiPlayers) g->GetComponent<NavMeshAgent>()->SetSpeed(1.f);
    // Each wait moves all the guards together. A later guard may already have arrived, in which
    // case StepUntil returns without stepping a frame.
    for (auto& g : LevelGenerator::Instance->AiPlayers) {
      const AiPlayer_Tutorial& guard = *g->GetComponent<AiPlayer_Tutorial>();
      const Animator& body = *g->child(0).GetComponent<Animator>();
      // The longest route is under 6 units; at speed 1 it takes under 10 s.
      EXPECT_TRUE(h_.StepUntil([&] { return body.GetBool("idle"); }, 600))
          << "level " << level << ", " << g->name() << " stops "
          << Distance(g->transform().position(), guard.targetPo) << " short of its end point";
      EXPECT_TRUE(g->GetComponent<NavMeshAgent>()->isStopped()) << g->name();
    }
  }
}

}  // namespace
}  // namespace ss::test
