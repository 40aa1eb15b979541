/*
 * These tests cover what follows the end of a level: the win, the loss with its countdown, the
 * rate offer, the view switch and the panel fades. Each starts a level through the harness, calls
 * the controller or clicks a panel button, then steps a counted number of frames at 50 per second.
 * Saved keys carry state from one level to the next, so cases write them before the code that
 * reads them runs. Start fetches the controller again, because loading a level replaces it.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameController.h"
#include "game/flow/PanelChildren.h"
#include "game/guards/AiPlayer_Upgration.h"
#include "game/level/LevelGenerator.h"
#include "game/state/Global_Variable.h"
#include "tests/support/PlayHarness.h"
#include "tests/support/RateWorld.h"

namespace ss::test {
namespace {

// Turns seconds into steps: 1.5 * kFps is 75 frames. Tests add or take off a few frames so as not
// to depend on the exact one.
constexpr int kFps = 50;
// A path of child indices for ChildText, from the fail panel down to the number. At namespace
// scope the list's backing array lasts as long as the program, so the list can be passed around
// freely.
const std::initializer_list<size_t> kCountdownNumber = {PanelChildren::kFailCountdown,
                                                        PanelChildren::kCountdownNumber};

class GameFlow : public ::testing::Test {
 protected:
  // Sets gc_ anew; pointers taken from an earlier level must not be used after this call.
  void Start(int level) {
    h_.StartLevel(level);
    ASSERT_TRUE(h_.WaitForPlay());
    gc_ = GameController::Instance.get();
    ASSERT_NE(gc_, nullptr);
  }
  // Follows one child index per level of the tree, so a reordered panel breaks it. The object
  // reached must carry a Text.
  std::string ChildText(GameObject& panel, std::initializer_list<size_t> path) {
    GameObject* o = &panel;
    for (size_t i : path) o = &o->child(i);
    return o->GetComponent<Text>()->text();
  }
  PlayHarness h_;
  GameController* gc_ = nullptr;
};

TEST_F(GameFlow, WinningLevelSevenSavesTheNextLevelAndCoinsAndShowsTheCompletedLevel) {
  Start(7);
  // With an argument this sets the balance and without one it reads it. The win adds 20, so 35
  // becomes 55.
  Global_Variable::Total_Coins(35);
  gc_->_gameOver = true;
  gc_->Level_Completed();
  EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 8);
  EXPECT_EQ(Global_Variable::Total_Coins(), 55);
  // A win drops this key; the build of the next level writes it again.
  EXPECT_FALSE(Prefs::HasKey("Total_AiPlayer"));
  // The label names the level just won, although the saved level is already 8.
  EXPECT_EQ(ChildText(*gc_->GameCompletePanel, {PanelChildren::kCompleteLevelLabel}), "Level 7");
  h_.Step(static_cast<int>(1.5 * kFps) + 2);
  EXPECT_TRUE(gc_->GameCompletePanel->activeSelf());
  EXPECT_FALSE(gc_->RatePanel->activeSelf());
}

TEST_F(GameFlow, TheRateOfferComesAfterLevelsFourAndNineUntilRated) {
  struct Case {
    int level;
    int rateDone;
    bool offer;
  };
  // Level 5 shows that an ordinary level brings no offer, and the last case that RateDone = 1
  // stops it at level 4.
  for (const Case c : {Case{4, 0, true}, Case{9, 0, true}, Case{5, 0, false}, Case{4, 1, false}}) {
    Prefs::SetInt("RateDone", c.rateDone);
    Start(c.level);
    gc_->Level_Completed();
    // 73 frames here and 4 below make 77, so the two checks lie on either side of frame 75, where
    // the panel is due.
    h_.Step(static_cast<int>(1.5 * kFps) - 2);
    EXPECT_FALSE(gc_->RatePanel->activeSelf() || gc_->GameCompletePanel->activeSelf())
        << "nothing before 1.5 s";
    h_.Step(4);
    EXPECT_EQ(gc_->RatePanel->activeSelf(), c.offer) << "level " << c.level;
    EXPECT_EQ(gc_->GameCompletePanel->activeSelf(), !c.offer) << "level " << c.level;
  }
}

TEST_F(GameFlow, TheProbeDecidesRateDoneAndTheStorePageOpensEitherWay) {
  for (bool answers : {true, false}) {
    RateWorld world(answers);
    Start(4);
    gc_->Level_Completed();
    h_.Step(static_cast<int>(1.5 * kFps) + 2);
    ASSERT_TRUE(gc_->RatePanel->activeSelf());
    gc_->RatePanel->child(PanelChildren::kRateButton).GetComponent<Button>()->Click();
    ASSERT_TRUE(h_.StepUntilAnswered([&] { return !world.opened.empty(); }))
        << (answers ? "answering" : "refusing");
    // Read once the store page has opened, so the outcome of the probe must be stored by then.
    EXPECT_EQ(Prefs::GetInt("RateDone", 0), answers ? 1 : 0);
    EXPECT_EQ(world.opened.front(), RateWorld::StorePage());
    EXPECT_TRUE(gc_->RatePanel->activeSelf()) << "rating leaves the rate panel up";
  }
}

TEST_F(GameFlow, WithoutAnyPressTheFailFlowGoesHomeAboutTwelvePointSevenSecondsAfterTheLoss) {
  Start(7);
  gc_->_gameOver = true;
  gc_->Level_Failed();
  int frames = 0;
  bool sawTen = false;
  // The cap of 1000 frames ends the loop if the flow never goes home; the scene check after it
  // then fails.
  while (SceneManager::Active().name() == "PlayScene" && frames < 20 * kFps) {
    h_.Step();
    ++frames;
    // The step may have left the level and taken the controller with it, so Instance is tested on
    // every frame.
    if (GameController::Instance && GameController::Instance->GameFailPanel->activeSelf())
      sawTen = sawTen || ChildText(*GameController::Instance->GameFailPanel, kCountdownNumber) == "10";
  }
  EXPECT_EQ(SceneManager::Active().name(), "HomeScene");
  EXPECT_TRUE(sawTen);
  // The tolerance allows 12.6 to 12.8 s, about 630 to 640 frames.
  EXPECT_NEAR(frames / double(kFps), 12.7, 0.1);
}

TEST_F(GameFlow, ContinueAtThreeSecondsLeftRestoresPlayerAndLivingGuardsAndEndsTheCountdown) {
  Start(7);
  GameObject* player = LevelGenerator::Instance->Player.get();
  // Hides the player as after a death, so that Continue has something to restore.
  player->SetActive(false);
  gc_->_gameOver = true;
  gc_->Level_Failed();
  h_.Step(static_cast<int>(2.5 * kFps) + 7 * kFps);  // 2 s, the 0.5 s pause, then 7 of the 10 seconds
  GameObject& fail = *gc_->GameFailPanel;
  ASSERT_TRUE(fail.activeSelf());
  // Seven of the ten seconds have gone, so 3 is showing.
  EXPECT_EQ(ChildText(fail, kCountdownNumber), "3");
  for (const auto& g : LevelGenerator::Instance->AiPlayers)
    EXPECT_FALSE(g->activeSelf()) << "guards wait hidden";
  // The checks below follow with no step between, so the click must restore everything at once.
  fail.child(PanelChildren::kFailContinueButton).GetComponent<Button>()->Click();
  EXPECT_FALSE(fail.activeSelf());
  EXPECT_FALSE(gc_->_gameOver);
  EXPECT_TRUE(player->activeSelf());
  for (const auto& g : LevelGenerator::Instance->AiPlayers) EXPECT_TRUE(g->activeSelf());
  // Far longer than the 3 seconds that were left: a countdown still running would have gone home
  // by now.
  h_.Step(12 * kFps);
  EXPECT_EQ(SceneManager::Active().name(), "PlayScene") << "the countdown ended without going home";
  gc_->Level_Failed();
  // 126 frames, one past the 2.5 s before the panel appears, so the first number is still up.
  h_.Step(static_cast<int>(2.5 * kFps) + 1);
  EXPECT_EQ(ChildText(*gc_->GameFailPanel, kCountdownNumber), "10")
      << "a second loss counts down from 10 again";
}

TEST_F(GameFlow, ViewModeFollowsTheSavedKeyAndTheButton) {
  struct Case {
    const char* stored;
    bool startIn3D;
    const char* afterPress;
  };
  // A null pointer stands for a missing key. "maybe" shows that a value other than "true" starts
  // in 2D, and that the button then moves on to "true".
  for (const Case c :
       {Case{nullptr, false, "true"}, Case{"true", true, "false"}, Case{"maybe", false, "false"}}) {
    if (c.stored)
      Prefs::SetString("3D", c.stored);
    else
      Prefs::DeleteKey("3D");
    Start(3);
    GameObject& rig = *gc_->MainCamera;
    GameObject& button = *gc_->CameraModeBtn;
    EXPECT_EQ(rig.child(PanelChildren::kCamera2D).activeSelf(), !c.startIn3D);
    EXPECT_EQ(rig.child(PanelChildren::kCamera3D).activeSelf(), c.startIn3D);
    EXPECT_EQ(button.child(PanelChildren::kViewLook3D).activeSelf(), c.startIn3D);
    gc_->Conver_2D_3D_Mode();
    // The key holds the new view as soon as the call returns, and the cameras and the button's
    // look have changed with it.
    EXPECT_EQ(Prefs::GetString("3D"), c.afterPress);
    const bool now3D = std::string(c.afterPress) == "true";
    EXPECT_EQ(rig.child(PanelChildren::kCamera3D).activeSelf(), now3D);
    EXPECT_EQ(button.child(PanelChildren::kViewLook2D).activeSelf(), !now3D);
  }
}

TEST_F(GameFlow, PanelFadesTakeAboutAFifthOfASecond) {
  Start(3);
  GameObject& panel = *gc_->GameCompletePanel;
  // The sequence runs up to its first wait inside this call, so the panel is already active at
  // alpha 0 before any step.
  gc_->StartSequence("Fad_In", gc_->Fad_In(gc_->GameCompletePanel));
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_FLOAT_EQ(panel.GetComponent<CanvasGroup>()->alpha(), 0.f);
  // After 5 frames (0.1 s) the fade is still under way; after 11 (0.22 s) it must be complete.
  h_.Step(5);
  EXPECT_LT(panel.GetComponent<CanvasGroup>()->alpha(), 1.f);
  h_.Step(6);
  EXPECT_FLOAT_EQ(panel.GetComponent<CanvasGroup>()->alpha(), 1.f);
  gc_->StartSequence("Fad_Out", gc_->Fad_Out(gc_->GameCompletePanel));
  h_.Step(12);
  EXPECT_FALSE(panel.activeSelf());
}

TEST_F(GameFlow, NextLevelBuildsTheLevelNowSavedUnderTheCover) {
  Start(7);
  gc_->Level_Completed();
  gc_->NextLevel();
  EXPECT_TRUE(LevelGenerator::Instance->SceneLoadingPanel->activeSelf());
  // Instance can be null while one scene gives way to the next, so it is tested before its level
  // is read.
  ASSERT_TRUE(h_.StepUntil(
      [] { return LevelGenerator::Instance && LevelGenerator::Instance->curentLevel == 8; }, 30));
  ASSERT_TRUE(h_.WaitForPlay());
  EXPECT_EQ(Prefs::GetString("Total_AiPlayer"), "3 0");
}

TEST_F(GameFlow, ASavedLevelBelowOneIsLevelOneInTheBuildInEveryLabelAndAfterAWin) {
  // INT_MIN is the lowest value the key can hold, where careless arithmetic would overflow.
  for (int saved : {0, -4, INT_MIN}) {
    Prefs::SetInt("CurrentLevel", saved);
    h_.Load("HomeScene");
    h_.Step(2);
    EXPECT_EQ(h_.Find("Level_No_Txt")->GetComponent<Text>()->text(), "Level No 1") << saved;
    Start(saved);
    EXPECT_EQ(gc_->Level_No_Txt->text(), "Level 1") << saved;
    EXPECT_EQ(LevelGenerator::Instance->curentLevel, 1) << saved;
    EXPECT_EQ(AiPlayer_Upgration::Instance->currentLevel(), 1) << saved;
    EXPECT_EQ(LevelGenerator::Instance->AiPlayers.size(), 2u) << "the tutorial's two guards";
    gc_->Level_Completed();
    EXPECT_EQ(ChildText(*gc_->GameCompletePanel, {PanelChildren::kCompleteLevelLabel}), "Level 1") << saved;
    // The win counts on from level 1, not from the stored number: a saved -4 becomes 2, not -3.
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 2) << saved;
  }
}

TEST_F(GameFlow, AWinSaturatesTheLevelAndTheBalanceAtTheLargestInt) {
  struct Case {
    int level;
    int coins;
    int levelAfter;
    int coinsAfter;
  };
  // A win adds 20 coins. INT_MAX - 5 would overflow and is held at the limit, while INT_MAX - 20
  // reaches it exactly.
  for (const Case c : {Case{INT_MAX, INT_MAX - 5, INT_MAX, INT_MAX},
                       Case{INT_MAX - 1, INT_MAX, INT_MAX, INT_MAX}, Case{41, INT_MAX - 20, 42, INT_MAX}}) {
    Start(7);
    // Written after level 7 is built, so the win must advance the saved number: 41 becomes 42, not
    // 8.
    Prefs::SetInt("CurrentLevel", c.level);
    Global_Variable::Total_Coins(c.coins);
    gc_->Level_Completed();
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), c.levelAfter) << c.level;
    EXPECT_EQ(Global_Variable::Total_Coins(), c.coinsAfter) << c.coins;
  }
}

TEST_F(GameFlow, RatePanelButtonsOutlivingTheControllerDoNothing) {
  Prefs::SetInt("RateDone", 0);
  Start(4);
  gc_->Level_Completed();
  h_.Step(static_cast<int>(1.5 * kFps) + 2);
  // Taken while the controller still exists; the panel is a separate object and outlives it.
  GameObject& rate = *gc_->RatePanel;
  ASSERT_TRUE(rate.activeSelf());
  // Lets the fade-in finish, so the alpha of 1 checked at the end is not a fade cut short.
  h_.Step(20);
  gc_->gameObject().scene().Destroy(gc_->gameObject());
  // The destroy takes effect during this step, after which Instance reads as empty.
  h_.Step();
  ASSERT_FALSE(GameController::Instance);
  rate.child(PanelChildren::kRateLaterButton).GetComponent<Button>()->Click();
  rate.child(PanelChildren::kRateButton).GetComponent<Button>()->Click();
  // 20 frames are 0.4 s, about twice the length of a fade, so a fade-out started by either click
  // would show.
  h_.Step(20);
  EXPECT_TRUE(rate.activeSelf()) << "no controller left to fade it out";
  EXPECT_FLOAT_EQ(rate.GetComponent<CanvasGroup>()->alpha(), 1.f);
}

}  // namespace
}  // namespace ss::test
