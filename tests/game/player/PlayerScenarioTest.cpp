/*
 * Plays level 3 through the full harness: taps go through the camera, agents walk, and contacts
 * kill or hurt. SetUp waits until play has begun and keeps pointers into the loaded scene; the
 * tests then move guards into view, tap, step frames and read the controller, marker, line and
 * counter. The player's update runs before the agents move, so positions to compare with its
 * results are read before the Step. The last tests cover continuing after a defeat and the bearing
 * of the health bar.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/flow/GameController.h"
#include "game/guards/AiPlayerController.h"
#include "game/level/LevelGenerator.h"
#include "game/player/PlayerController.h"
#include "game/player/TargetAim.h"
#include "tests/support/PlayHarness.h"

namespace ss::test {
namespace {

// Drops the height, so that feet, marker and tapped points can be compared in the floor plane.
Vec3 Floor(const Vec3& p) { return {p.x, 0.f, p.z}; }

// Level 3 seen from the 2D camera: (5, 7) is open floor and a tall crate (tagged "wall") stands at
// (4.25, 14.75).
class PlayerScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    h_.StartLevel(3);
    ASSERT_TRUE(h_.WaitForPlay());
    // These are raw pointers into the level just loaded, so a test must not load another level and
    // go on using them.
    player_ = LevelGenerator::Instance->Player.get();
    ASSERT_NE(player_, nullptr);
    c_ = player_->GetComponent<PlayerController>();
    marker_ = h_.Find("TargetAim");
    ASSERT_NE(marker_, nullptr);
  }

  GameObject& Guard(size_t i) { return *LevelGenerator::Instance->AiPlayers.at(i); }
  // A guard brought into view, out of reach of its detection volume.
  GameObject& GuardInView(size_t i, Vec3 at) {
    GameObject& g = Guard(i);
    g.transform().SetPosition(at);
    h_.Step();
    return g;
  }
  // Taps `world` and runs the press frame, in which the tap is taken; returns the floor point the tap
  // reaches then: the camera follows the player's previous step before the tap is read.
  Vec3 TapAndStep(Vec3 world) {
    // The tap is fixed to a pixel with the camera where it is now, but the camera moves before the
    // tap is read. If it moves by 0.1 along z, a tap aimed at (5, 0, 7) reaches (5, 0, 7.1).
    const Vec3 rig = h_.Find("MainCamera")->transform().position();
    h_.TapWorld(world);
    h_.Step();
    return Floor(world + h_.Find("MainCamera")->transform().position() - rig);
  }
  Vec3 Destination() const { return c_->Player_NavMeshAgent->destination(); }
  // Sends a ray through the pixel that shows `world` and returns the first collider it meets, or
  // null when it meets nothing.
  const Collider* UnderTap(Vec3 world) const {
    const Camera* cam = Camera::Main();
    const Vec3 s = cam->WorldToScreenPoint(world);
    const ViewRay ray = cam->ScreenPointToRay({s.x, s.y});
    const auto hit = Physics::Raycast(ray.origin, ray.direction);
    return hit ? hit->collider : nullptr;
  }

  PlayHarness h_;
  GameObject* player_ = nullptr;
  PlayerController* c_ = nullptr;
  GameObject* marker_ = nullptr;
};

TEST_F(PlayerScenario, FloorTapsWalkGuardTapsAttackAndWallTapsChangeNothing) {
  const Vec3 floor{5.f, 0.3f, 7.f}, crate{4.25f, 0.f, 14.75f};
  // Makes sure that the crate tap really meets a wall. If something else were there, the checks
  // that nothing changes would prove nothing about walls.
  ASSERT_TRUE(UnderTap(crate) && UnderTap(crate)->CompareTag("wall"));

  TapAndStep(floor);
  EXPECT_LT(Distance(Destination(), {5.f, 0.f, 7.f}), 1e-3f);
  EXPECT_FALSE(c_->_isAiPlayer);
  EXPECT_FALSE(marker_->activeSelf());
  // TapAndStep runs only the press frame, so another frame passes before the next tap.
  h_.Step();
  TapAndStep(crate);
  EXPECT_LT(Distance(Destination(), {5.f, 0.f, 7.f}), 1e-3f) << "a wall tap keeps the destination";
  EXPECT_FALSE(c_->_isAiPlayer);
  EXPECT_FALSE(marker_->activeSelf());
  h_.Step();

  GameObject& guard = GuardInView(0, {-3.f, 0.f, 12.f});
  TapAndStep(guard.transform().position() + Vec3(0.f, 1.f, 0.f));
  EXPECT_TRUE(c_->_isAiPlayer);
  EXPECT_EQ(c_->Aiplayer.get(), &guard);
  EXPECT_TRUE(marker_->activeSelf());
  EXPECT_EQ(marker_->GetComponent<TargetAim>()->target.get(), &guard);
  h_.Step();
  TapAndStep(crate);
  EXPECT_TRUE(c_->_isAiPlayer) << "a wall tap keeps the attack";
  EXPECT_EQ(c_->Aiplayer.get(), &guard);
  EXPECT_TRUE(marker_->activeSelf());
  h_.Step();

  // The player is chasing by now and the camera moves with it, so the tap lands beside `floor`.
  // The returned point is the one to compare with.
  const Vec3 reached = TapAndStep(floor);
  EXPECT_LT(Distance(Destination(), reached), 1e-3f);
  EXPECT_FALSE(c_->_isAiPlayer);
  EXPECT_EQ(c_->Aiplayer.get(), nullptr);
  EXPECT_FALSE(marker_->activeSelf());
}

TEST_F(PlayerScenario, AnAttackFollowsTheGuardWithTheMarkerUnderItAndTheLineEndingOneUnitShort) {
  GameObject& guard = GuardInView(0, {-3.f, 0.f, 12.f});
  TapAndStep(guard.transform().position() + Vec3(0.f, 1.f, 0.f));
  const LineRenderer& line = *c_->lineRenderer;
  for (int frame = 0; frame < 15; ++frame) {
    // Positions as the player and the marker saw them, before the agents moved this frame.
    const Vec3 before = guard.transform().position();
    h_.Step();
    // The guard's own step widens the tolerance for the line's end: if it walked 0.04, the end may
    // lie between 0.91 and 1.09 from its earlier place.
    const float moved = Distance(before, guard.transform().position());
    EXPECT_LT(Distance(Destination(), Floor(before)), 1e-3f) << "frame " << frame;
    EXPECT_NEAR(marker_->transform().position().y, 0.05f, 1e-5f);
    EXPECT_LT(Distance(Floor(marker_->transform().position()), Floor(before)), 1e-3f);
    // With two points, index 1 is the end of the line. On a bent path it would be a corner, and
    // the distance below would mean nothing.
    ASSERT_EQ(line.positionCount(), 2) << "an open straight run";
    EXPECT_NEAR(Distance(line.GetPosition(1), Floor(before)), 1.f, 0.05f + moved) << "frame " << frame;
  }
  // The value is a distance per frame, not per second, so these bounds hold only for the harness's
  // frame length.
  EXPECT_GT(c_->Player_Animator->GetFloat("speed"), 0.05f) << "the distance run in one frame";
  EXPECT_LT(c_->Player_Animator->GetFloat("speed"), 0.2f);
}

TEST_F(PlayerScenario, APressOnTheInterfaceSkipsTheWholeFrameAndTheCompletionPanelOnlyTheTap) {
  TapAndStep({5.f, 0.f, 7.f});
  h_.Step(5);  // running
  const Rect button = c_->gameObject().scene().Find("CameraModeBtn")->GetComponent<UiRect>()->ScreenRect();
  // The button must be what the press meets at this point, or the press would count as a tap on
  // the world.
  ASSERT_EQ(EventSystem::Current()->RaycastAt(button.center()), h_.Find("CameraModeBtn"));
  // Line, animator speed and playerPo1 are what the player's update changes, so they are kept to
  // show that the press frame left them alone.
  const std::vector<Vec3> line = c_->lineRenderer->positions();
  const float speed = c_->Player_Animator->GetFloat("speed");
  const Vec3 po1 = c_->playerPo1, before = player_->transform().position();
  h_.engine().Press(button.center());
  h_.Step();
  EXPECT_NE(EventSystem::Current()->currentSelectedGameObject(), nullptr);
  // The agent moves the player outside the skipped update. Without this movement the unchanged
  // values below would prove nothing, as they could also stay the same for a player at rest.
  ASSERT_NE(player_->transform().position(), before) << "the player runs on";
  EXPECT_EQ(c_->lineRenderer->positions(), line) << "no path update in that frame";
  EXPECT_EQ(c_->playerPo1, po1) << "no speed update";
  EXPECT_FLOAT_EQ(c_->Player_Animator->GetFloat("speed"), speed);
  EXPECT_LT(Distance(Destination(), {5.f, 0.f, 7.f}), 1e-3f);
  h_.Step();  // held: an ordinary frame
  EXPECT_NE(c_->lineRenderer->positions(), line);

  GameController::Instance->GameCompletePanel->SetActive(true);
  // The button is still held from the first half, so it is released and a frame passes before the
  // new tap.
  h_.engine().Release();
  h_.Step();
  // playerPo1 is set in the update, before the agent moves, so it must equal the position read
  // ahead of the frame.
  const Vec3 stillBefore = player_->transform().position();
  TapAndStep({-4.f, 0.f, 10.f});
  EXPECT_LT(Distance(Destination(), {5.f, 0.f, 7.f}), 1e-3f) << "the tap is ignored";
  EXPECT_EQ(c_->playerPo1, stillBefore) << "the rest of the frame runs";
}

TEST_F(PlayerScenario, EveryGuardTouchedIsKilledOnceAndTheLastKillWinsTheLevel) {
  const int total = c_->totalAiPlayer;
  ASSERT_EQ(total, static_cast<int>(LevelGenerator::Instance->AiPlayers.size()));
  Text& counter = *GameController::Instance->Remaining_Aiplayer_Txt;
  EXPECT_EQ(counter.text(), std::to_string(total) + " / " + std::to_string(total));
  for (int k = 0; k < total; ++k) {
    // Index 0 has to be another guard in each round, so a killed guard must leave the generator's
    // list while its body is still in the scene.
    GameObject& guard = GuardInView(0, {-2.f, 0.f, 10.f});
    // Tells whether the body still exists. It is asserted before `guard` is used again after the
    // wait, as that reference is no good once the object is gone.
    const Ref<GameObject> body(guard);
    TapAndStep(guard.transform().position() + Vec3(0.f, 1.f, 0.f));
    // Waits for the exact number: with 3 guards the first round waits for 2. Two kills counted in
    // one frame would skip that number and run into the limit of 300 frames.
    ASSERT_TRUE(h_.StepUntil([&] { return c_->remainingAiPlayer == total - k - 1; }, 300)) << "kill " << k;
    EXPECT_EQ(counter.text(), std::to_string(total - k - 1) + " / " + std::to_string(total));
    // The effects alternate between the first two entries: kills 0, 1, 2, 3 use 0, 1, 0, 1.
    EXPECT_LT(Distance(c_->DieEffects[k % 2]->transform().position(), guard.transform().position()), 1e-3f);
    if (k + 1 == total) break;
    // Away from the dying body and straight back to it, as the agent still heads there.
    player_->transform().SetPosition(player_->transform().position() + Vec3(0.f, 0.f, -2.5f));
    // The body must outlast these 40 frames and be gone after 20 more, so the return falls within
    // its last second.
    h_.Step(40);
    ASSERT_TRUE(body) << "the body is still there";
    EXPECT_LT(Distance(Floor(player_->transform().position()), Floor(guard.transform().position())), 1.f);
    EXPECT_EQ(c_->remainingAiPlayer, total - k - 1) << "no second kill";
    h_.Step(20);
    EXPECT_FALSE(body) << "removed a second after the kill";
  }
  EXPECT_TRUE(GameController::Instance->_gameOver);
  EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 4);
  EXPECT_FALSE(c_->lineRenderer->gameObject().activeSelf());
  // The panel opens some time after _gameOver is set, so up to 100 frames are allowed for it.
  EXPECT_TRUE(h_.StepUntil([] { return GameController::Instance->GameCompletePanel->activeSelf(); }, 100));
}

TEST_F(PlayerScenario, AfterAContinueThePlayerStandsAtTheStartWithFullHealthAndTheKillsKept) {
  const int total = c_->totalAiPlayer;
  GameObject& guard = GuardInView(0, {-2.f, 0.f, 10.f});
  TapAndStep(guard.transform().position() + Vec3(0.f, 1.f, 0.f));
  ASSERT_TRUE(h_.StepUntil([&] { return c_->remainingAiPlayer == total - 1; }, 300));
  Scene& scene = SceneManager::Active();
  // Fires one bullet a frame until the player is hidden. The limit of 40 only keeps the loop from
  // running for ever; if the hits had no effect, the assertion after it would fail.
  for (int shot = 0; shot < 40 && player_->activeSelf(); ++shot) {
    GameObject& b = scene.CreateObject("TestBullet");
    b.SetTag("bullet");
    b.SetLayer(kIgnoreRaycastLayer);
    b.transform().SetPosition(player_->transform().position() + Vec3(0.f, 1.f, 0.f));
    b.AddComponent<Collider>(ColliderShape::Sphere(0.1f), true);
    h_.Step();
  }
  ASSERT_FALSE(player_->activeSelf());
  EXPECT_EQ(c_->playerHealth, 0);
  GameController::Instance->Continue();
  EXPECT_TRUE(player_->activeSelf());
  // Read straight after Continue, before a frame in which the agent could move the player or
  // another hit could land.
  EXPECT_LT(Distance(player_->transform().position(), {0.f, 0.f, 2.f}), 1e-4f);
  EXPECT_EQ(c_->playerHealth, 8);
  EXPECT_FLOAT_EQ(c_->Health_Bar->child(0).child(0).transform().localScale().x, 1.f);
  EXPECT_TRUE(c_->lineRenderer->gameObject().activeSelf());
  h_.Step();
  // Switching the player on again must not start the count afresh: the kill made before the defeat
  // still counts.
  EXPECT_EQ(c_->remainingAiPlayer, total - 1);
  EXPECT_EQ(GameController::Instance->Remaining_Aiplayer_Txt->text(),
            std::to_string(total - 1) + " / " + std::to_string(total));
}

TEST_F(PlayerScenario, TheHealthBarKeepsTheWorldsOrientationWhicheverWayThePlayerFaces) {
  const Quat identity(1.f, 0.f, 0.f, 0.f);
  int steadyFrames = 0;
  // The goals lie to the right, to the left and further ahead, so the player faces clearly
  // different ways.
  for (Vec3 goal : {Vec3(5.f, 0.f, 7.f), Vec3(-5.f, 0.f, 3.f), Vec3(-1.f, 0.f, 12.f)}) {
    TapAndStep(goal);
    for (int frame = 0; frame < 40; ++frame) {
      // The bar is turned in the update; the agent turns the player (and the bar with it) after that.
      const Quat before = player_->transform().rotation();
      h_.Step();
      if (Angle(before, player_->transform().rotation()) > 0.01f) continue;
      ++steadyFrames;
      EXPECT_LT(Angle(c_->Health_Bar->transform().rotation(), identity), 1.f)
          << "facing " << player_->transform().heading();
    }
  }
  // Turning frames are left out above, so this keeps the test from passing with hardly any checks:
  // more than 30 of the 120 frames must have been steady.
  EXPECT_GT(steadyFrames, 30);
}

}  // namespace
}  // namespace ss::test
