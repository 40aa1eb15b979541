// A guard's tap target on a 540 x 960 screen, in both views: at least 56 pixels across its body, up to
// the red spot's height above it, and no wider than a near miss.
#include <gtest/gtest.h>

#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "game/level/LevelGenerator.h"
#include "game/player/PlayerController.h"
#include "tests/support/PlayHarness.h"

namespace ss::test {
namespace {

class GuardTapTarget : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    Prefs::SetString("3D", GetParam() ? "true" : "false");
    h_.StartLevel(3);
    ASSERT_TRUE(h_.WaitForPlay());
    player_ = LevelGenerator::Instance->Player.get();
    c_ = player_->GetComponent<PlayerController>();
    guard_ = LevelGenerator::Instance->AiPlayers.front().get();
    guard_->transform().SetPosition(
        {-3.f, 0.f, 12.f});  // open floor, in view, out of its sight of the player
    h_.Step();
  }

  // Taps `pixels` away from where the camera shows the point `up` units above the guard's feet; whether
  // that took the guard.
  bool TakesGuard(Vec2 pixels, float up = 1.f) {
    // Figures and camera at rest: a moving target would blur the edge being measured.
    guard_->GetComponent<NavMeshAgent>()->SetSpeed(0.f);
    c_->Player_NavMeshAgent->SetSpeed(0.f);
    const Vec3 p = Camera::Main()->WorldToScreenPoint(guard_->transform().position() + Vec3(0.f, up, 0.f));
    h_.Tap(Vec2(p.x, p.y) + pixels);
    h_.Step(2);
    const bool taken = c_->_isAiPlayer && c_->Aiplayer.get() == guard_;
    c_->_isAiPlayer = false;
    c_->Aiplayer = nullptr;
    return taken;
  }

  PlayHarness h_;
  GameObject* player_ = nullptr;
  GameObject* guard_ = nullptr;
  PlayerController* c_ = nullptr;
};

TEST_P(GuardTapTarget, TakesTapsAcross56PixelsAndUpToTheRedSpotButNotANearMissBeyond) {
  struct Case {
    Vec2 offset;
    float up;
    bool taken;
  } cases[] = {
      {{0, 0}, 1.f, true},    {{-28, 0}, 1.f, true},   {{28, 0}, 1.f, true},   {{0, -28}, 0.f, true},
      {{20, 20}, 1.f, true},  {{-20, -20}, 1.f, true}, {{0, 0}, 2.6f, true},   {{-26, 0}, 2.6f, true},
      {{-48, 0}, 1.f, false}, {{48, 0}, 1.f, false},   {{0, -48}, 0.f, false}, {{0, 48}, 3.f, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TakesGuard(c.offset, c.up), c.taken)
        << (GetParam() ? "3D" : "2D") << ": tap " << c.offset.x << ", " << c.offset.y << " px from the point "
        << c.up << " units above the feet";
}

INSTANTIATE_TEST_SUITE_P(BothViews, GuardTapTarget, ::testing::Bool());

}  // namespace
}  // namespace ss::test
