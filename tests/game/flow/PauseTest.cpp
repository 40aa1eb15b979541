// The back key in a level: game time stands still under the pause panel; Resume, the back key again
// or Home end it.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/UiRect.h"
#include "game/flow/GameController.h"
#include "game/level/LevelGenerator.h"
#include "tests/support/PlayHarness.h"

namespace ss::test {
namespace {

// Each test starts in a running level 3 with the pause panel looked up once. The panel belongs to
// the loaded scene, so a test that starts another level has to look it up again.
class Pause : public ::testing::Test {
 protected:
  void SetUp() override {
    h_.StartLevel(3);
    ASSERT_TRUE(h_.WaitForPlay());
    panel_ = h_.Find("PausePanel");
    ASSERT_NE(panel_, nullptr);
  }
  // The press is acted on in a step, so one follows here and callers can check the result at once.
  void Back() {
    h_.engine().PressBack();
    h_.Step();
  }
  // Follows the first guard only, and needs a level that has at least one.
  Vec3 GuardAt() const { return LevelGenerator::Instance->AiPlayers.front()->transform().position(); }
  // Taps the middle of the button on screen instead of calling Click, so anything lying over the
  // button would make the test fail.
  void TapButton(const char* path) {
    h_.Tap(h_.Find(path)->GetComponent<UiRect>()->ScreenRect().center());
    h_.Step(2);
  }

  PlayHarness h_;
  GameObject* panel_ = nullptr;
};

TEST_F(Pause, TheBackKeyHoldsGameTimeUnderThePanelAndTheBackKeyOrResumeLetsItRun) {
  for (const char* resumeBy : {"back key", "Resume"}) {
    SCOPED_TRACE(resumeBy);
    Back();
    ASSERT_TRUE(panel_->activeSelf());
    EXPECT_TRUE(Time::paused());
    const double time = Time::time();
    const Vec3 guard = GuardAt(), me = LevelGenerator::Instance->Player->transform().position();
    h_.Tap({60.f, 800.f});  // open floor in play; the panel's shade takes it now
    h_.Step(50);
    // Exact equality is meant: not even a fraction of a frame may be added while paused.
    EXPECT_EQ(Time::time(), time);
    EXPECT_EQ(GuardAt(), guard);
    EXPECT_EQ(LevelGenerator::Instance->Player->transform().position(), me);
    if (std::string(resumeBy) == "back key")
      Back();
    else
      TapButton("PausePanel/ResumeButton");
    EXPECT_FALSE(panel_->activeSelf());
    EXPECT_FALSE(Time::paused());
    h_.Step(25);
    EXPECT_GT(Time::time(), time);
  }
}

TEST_F(Pause, APressOnThePauseShadeNeverReachesPlay) {
  for (const char* resumeBy : {"back key", "Resume"}) {
    SCOPED_TRACE(resumeBy);
    // Taken before the pause, so a walk that starts at any later point shows up as distance.
    const Vec3 me = LevelGenerator::Instance->Player->transform().position();
    Back();
    h_.Tap({60.f, 800.f});  // open floor in play, under the shade now
    h_.Step(5);
    if (std::string(resumeBy) == "back key")
      Back();
    else
      TapButton("PausePanel/ResumeButton");
    ASSERT_FALSE(Time::paused());
    // One second of play, time enough for a press held over from the pause to move the player.
    h_.Step(50);
    EXPECT_LT(Distance(LevelGenerator::Instance->Player->transform().position(), me), 0.01f)
        << "the player set off for the point pressed during the pause";
  }
}

TEST_F(Pause, HomeLeavesForTheHomeScreenRunningAndNoPauseComesOverAnotherPanel) {
  GameController::Instance->_gameOver = true;  // as the player's death does
  GameController::Instance->Level_Failed();
  h_.Step(30);
  Back();
  EXPECT_FALSE(panel_->activeSelf()) << "the continue countdown is not paused";
  EXPECT_FALSE(Time::paused());

  h_.StartLevel(3);
  ASSERT_TRUE(h_.WaitForPlay());
  // The earlier pointer went with the scene that StartLevel replaced.
  panel_ = h_.Find("PausePanel");
  Back();
  ASSERT_TRUE(panel_->activeSelf());
  TapButton("PausePanel/HomeButton");
  // Game time must run again before the home screen is reached, or the change of scene could stand
  // still.
  EXPECT_FALSE(Time::paused());
  ASSERT_TRUE(h_.StepUntil([] { return SceneManager::Active().name() == "HomeScene"; }, 60));
}

}  // namespace
}  // namespace ss::test
