// In the tutorial only a hit on a guard's tap target takes the tap, in both views: a floor tap beside the
// guard leaves the hint up, and a tap on the red spot above it takes the guard.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "game/flow/GameController.h"
#include "game/level/LevelGenerator.h"
#include "game/scenes/GuardTemplate.h"
#include "game/tutorial/Player_Tutorial.h"
#include "tests/support/PlayHarness.h"

namespace ss::test {
namespace {

class TutorialTap : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    Prefs::SetString("3D", GetParam() ? "true" : "false");
    h_.StartLevel(1);
    ASSERT_TRUE(h_.WaitForPlay());
    game_ = GameController::Instance.get();
    tutorial_ = LevelGenerator::Instance->Player->GetComponent<Player_Tutorial>();
    ASSERT_TRUE(h_.StepUntil([&] { return HintShown(); }, 200));
    guard_ = LevelGenerator::Instance->AiPlayers.front().get();
  }

  bool HintShown() const { return game_->TutorialPanel->activeSelf() && game_->RedSpot->activeSelf(); }
  const char* View() const { return GetParam() ? "3D" : "2D"; }

  PlayHarness h_;
  GameController* game_ = nullptr;
  Player_Tutorial* tutorial_ = nullptr;
  GameObject* guard_ = nullptr;
};

TEST_P(TutorialTap, AFloorTapBesideTheGuardLeavesTheHintUpAndATapOnTheRedSpotTakesItsGuard) {
  const Vec3 feet = guard_->transform().position();
  const float outside = GuardTapTarget::kRadius + 0.15f;
  for (const Vec3 beside : {Vec3(outside, 0.f, 0.f), Vec3(-outside, 0.f, 0.f), Vec3(0.f, 0.f, -outside)}) {
    h_.TapWorld(feet + beside);
    h_.Step(2);
    EXPECT_TRUE(HintShown()) << View() << ": floor tap " << beside.x << ", " << beside.z << " from the guard";
    EXPECT_FALSE(tutorial_->_isAiPlayer) << View();
  }
  h_.TapWorld(game_->RedSpot->transform().position());
  h_.Step(2);
  EXPECT_FALSE(HintShown()) << View();
  EXPECT_TRUE(tutorial_->_isAiPlayer) << View();
  EXPECT_EQ(tutorial_->Aiplayer.get(), guard_) << View() << ": the red spot stands over the first guard";
}

INSTANTIATE_TEST_SUITE_P(BothViews, TutorialTap, ::testing::Bool());

}  // namespace
}  // namespace ss::test
