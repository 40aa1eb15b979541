// What a tap takes is what the camera ray hits: a guard's tap target (larger than its body, seen by the tap
// ray only), the floor, or a crate, which takes nothing. In both views on a 540 x 960 screen.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "game/level/LevelGenerator.h"
#include "game/player/PlayerController.h"
#include "game/scenes/GameLayers.h"
#include "game/scenes/GuardTemplate.h"
#include "tests/support/PlayHarness.h"

namespace ss::test {
namespace {

class TapRule : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    Prefs::SetString("3D", GetParam() ? "true" : "false");
    h_.StartLevel(3);
    ASSERT_TRUE(h_.WaitForPlay());
    c_ = LevelGenerator::Instance->Player->GetComponent<PlayerController>();
    guard_ = LevelGenerator::Instance->AiPlayers.front().get();
    guard_->transform().SetPosition(
        {-3.f, 0.f, 12.f});  // open floor, in view, out of its sight of the player
    // Figures at rest: a moving target would blur the edge being measured.
    guard_->GetComponent<NavMeshAgent>()->SetSpeed(0.f);
    c_->Player_NavMeshAgent->SetSpeed(0.f);
    h_.Step();
  }

  void TapAt(Vec3 world) {
    h_.TapWorld(world);
    h_.Step(2);
  }

  bool Attacking() const { return c_->_isAiPlayer && c_->Aiplayer.get() == guard_; }
  Vec3 Destination() const { return c_->Player_NavMeshAgent->destination(); }
  bool MarkerShown() const { return h_.Find("TargetAim")->activeSelf(); }
  const char* View() const { return GetParam() ? "3D" : "2D"; }

  PlayHarness h_;
  GameObject* guard_ = nullptr;
  PlayerController* c_ = nullptr;
};

TEST_P(TapRule, TheGuardsTapTargetTakesTapsOnTheBodyAndAboveItButAFloorTapJustOutsideWalks) {
  const Vec3 feet = guard_->transform().position();
  const float outside = GuardTapTarget::kRadius + 0.15f;
  struct Case {
    Vec3 offset;
    bool taken;
  } cases[] = {
      {{0.f, 1.f, 0.f}, true},       {{0.f, 2.6f, 0.f}, true},      {{0.f, 3.2f, 0.f}, true},
      {{0.5f, 0.f, 0.f}, true},      {{-0.5f, 1.f, 0.f}, true},     {{outside, 0.f, 0.f}, false},
      {{-outside, 0.f, 0.f}, false}, {{0.f, 0.f, -outside}, false},
  };
  for (const Case& c : cases) {
    TapAt(feet + c.offset);
    SCOPED_TRACE(::testing::Message() << View() << ": tap at " << c.offset.x << ", " << c.offset.y << ", "
                                      << c.offset.z << " from the guard's feet");
    EXPECT_EQ(Attacking(), c.taken);
    EXPECT_EQ(MarkerShown(), c.taken);
    if (!c.taken) {
      EXPECT_NEAR(Destination().x, feet.x + c.offset.x, 0.05f) << "walks to the tapped point";
      EXPECT_NEAR(Destination().z, feet.z + c.offset.z, 0.05f);
    }
  }
}

TEST_P(TapRule, ATapOnACrateBesideAGuardChangesNeitherTheDestinationNorTheModeNorTheMarker) {
  // A crate whose near face stands a little beyond the tap target, on the side away from the camera.
  const Vec3 feet = guard_->transform().position();
  const float nearFace = GuardTapTarget::kRadius + 0.05f, size = 0.8f;
  GameObject& crate = SceneManager::Active().CreateObject("Crate");
  crate.SetTag("wall");
  crate.SetLayer(kLevelLayer);
  crate.transform().SetPosition(feet + Vec3(-(nearFace + size / 2.f), size / 2.f, 0.f));
  crate.AddComponent<Collider>(ColliderShape::Box(Vec3(size)));
  h_.Step();
  TapAt(feet + Vec3(-3.f, 0.f, -2.f));  // walking somewhere first
  const Vec3 destination = Destination();
  ASSERT_FALSE(Attacking());
  for (const float across : {0.1f, 0.4f, 0.7f}) {
    TapAt(feet + Vec3(-(nearFace + across), size, 0.f));
    SCOPED_TRACE(::testing::Message()
                 << View() << ": tap on the crate's top " << across << " from its near edge");
    EXPECT_FALSE(Attacking());
    EXPECT_FALSE(MarkerShown());
    EXPECT_EQ(Destination(), destination);
  }
}

INSTANTIATE_TEST_SUITE_P(BothViews, TapRule, ::testing::Bool());

}  // namespace
}  // namespace ss::test
