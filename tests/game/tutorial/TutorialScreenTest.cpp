// Where the tutorial's hint and red spot appear on a 540 x 960 screen, in both views, and that a tap on
// the red spot takes its guard.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/core/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScale.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiRect.h"
#include "game/flow/GameController.h"
#include "game/flow/PlayFraming.h"
#include "game/level/LevelGenerator.h"
#include "game/scenes/PlayScene.h"
#include "game/tutorial/Player_Tutorial.h"
#include "tests/support/PlayHarness.h"

namespace ss::test {
namespace {

bool Overlaps(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.min.x >= outer.min.x && inner.max.x <= outer.max.x && inner.min.y >= outer.min.y &&
         inner.max.y <= outer.max.y;
}

// The upright box of a figure on screen, from its feet to `top` units, half a unit wide.
Rect FigureBox(const Camera& camera, Vec3 feet, float top) {
  Rect box{Vec2(1e9f), Vec2(-1e9f)};
  for (float dx : {-0.5f, 0.5f})
    for (float dz : {-0.5f, 0.5f})
      for (float y : {0.f, top}) {
        const Vec3 p = camera.WorldToScreenPoint(feet + Vec3(dx, y, dz));
        box.min = glm::min(box.min, Vec2(p.x, p.y));
        box.max = glm::max(box.max, Vec2(p.x, p.y));
      }
  return box;
}

class TutorialScreen : public ::testing::TestWithParam<std::tuple<int, bool>> {
 protected:
  void SetUp() override {
    const auto [level, view3d] = GetParam();
    Prefs::SetString("3D", view3d ? "true" : "false");
    h_.StartLevel(level);
    ASSERT_TRUE(h_.WaitForPlay());
    game_ = GameController::Instance.get();
    tutorial_ = LevelGenerator::Instance->Player->GetComponent<Player_Tutorial>();
  }
  std::string Where(const char* hint) const {
    return "level " + std::to_string(std::get<0>(GetParam())) + (std::get<1>(GetParam()) ? " 3D" : " 2D") +
           ", " + hint + " hint";
  }

  // With the hint up: the red spot shows in the arena part of the screen, the panel sits there too and
  // covers neither the player nor any guard, and a tap on the red spot attacks the guard under it.
  void CheckHint(const char* hint) {
    SCOPED_TRACE(Where(hint));
    ASSERT_TRUE(h_.StepUntil([&] { return game_->TutorialPanel->activeSelf(); }, 200));
    h_.Step();  // one drawn frame with the hint up
    const Camera& camera = *Camera::Main();
    const Rect area = PlayFraming::PlayArea(Input::screenSize());
    const Vec3 spot = game_->RedSpot->transform().position();
    const Vec3 spotOnScreen = camera.WorldToScreenPoint(spot);
    EXPECT_TRUE(area.Contains({spotOnScreen.x, spotOnScreen.y}))
        << "red spot at (" << spotOnScreen.x << ", " << spotOnScreen.y << ")";

    const Rect panel = game_->TutorialPanel->GetComponent<UiRect>()->ScreenRect();
    EXPECT_TRUE(Inside(panel, area)) << "panel " << panel.min.y << ".." << panel.max.y;
    const Vec3 me = LevelGenerator::Instance->Player->transform().position();
    EXPECT_FALSE(Overlaps(panel, FigureBox(camera, me, 2.4f))) << "the panel covers the player";
    GameObject* spotted = nullptr;
    for (const Ref<GameObject>& g : LevelGenerator::Instance->AiPlayers) {
      const Vec3 at = g->transform().position();
      EXPECT_FALSE(Overlaps(panel, FigureBox(camera, at, 2.4f))) << "the panel covers " << g->name();
      if (std::abs(at.x - spot.x) < 1e-3f && std::abs(at.z - spot.z) < 1e-3f) spotted = g.get();
    }
    ASSERT_NE(spotted, nullptr);

    h_.Tap({spotOnScreen.x, spotOnScreen.y});
    h_.Step(2);
    EXPECT_TRUE(tutorial_->_isAiPlayer) << "the tap on the red spot took no guard";
    EXPECT_EQ(tutorial_->Aiplayer.get(), spotted);
  }

  PlayHarness h_;
  GameController* game_ = nullptr;
  Player_Tutorial* tutorial_ = nullptr;
};

TEST_P(TutorialScreen, HintAndRedSpotStayClearAndTheSpotTakesItsGuard) {
  CheckHint("first");
  ASSERT_TRUE(h_.StepUntil([&] { return tutorial_->remainingAiPlayer == 1; }, 600));
  CheckHint("second");
}

INSTANTIATE_TEST_SUITE_P(BothTutorialsBothViews, TutorialScreen,
                         ::testing::Combine(::testing::Values(1, 2), ::testing::Bool()));

TEST(TutorialHintText, FitsItsPanelAtEveryWindowSize) {
  for (const Vec2 window : {Vec2{360, 640}, Vec2{540, 960}, Vec2{720, 1280}, Vec2{1080, 1920}, Vec2{800, 600},
                            Vec2{1920, 1080}}) {
    const float scale = CanvasScale(window);
    for (bool bold : {false, true}) {
      const Vec2 text = TextMetrics::Measure(kTutorialHint, kTutorialHintFontSize * scale, bold);
      const Vec2 room = kTutorialHintPanelSize * scale * 0.92f;  // a margin inside the rounded edge
      EXPECT_LE(text.x, room.x) << window.x << " x " << window.y;
      EXPECT_LE(text.y, room.y) << window.x << " x " << window.y;
    }
  }
}

}  // namespace
}  // namespace ss::test
