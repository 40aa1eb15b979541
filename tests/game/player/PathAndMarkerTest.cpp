/*
 * Checks how the attack path is trimmed, how the marker behaves under its guard, and two small
 * components that change a little in each frame. The path cases call SetPoint on a bare
 * PlayerController, with pathPoint serving as both input and result, so they need no scene. The
 * other tests use PlayerRig and mostly its Step of 0.02 s, while the texture test runs its own
 * frames to vary their length.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/LineRenderer.h"
#include "game/player/Linerenderer_Controller.h"
#include "game/player/Rotate_Z.h"
#include "game/player/TargetAim.h"
#include "tests/game/player/PlayerRig.h"

namespace ss::test {
namespace {

// `path` is put into pathPoint before the call, and `drawn` is what the call has to leave there.
struct SetPointCase {
  const char* what;
  std::vector<Vec3> path;
  std::vector<Vec3> drawn;
};

TEST(SetPoint, TrimsTheEndOfTheAttackPath) {
  const std::vector<SetPointCase> cases = {
      {"no points", {}, {}},
      {"one point is cleared", {{1, 0, 1}}, {}},
      {"a long final segment ends 1 unit short", {{0, 0, 0}, {0, 0, 5}}, {{0, 0, 0}, {0, 0, 4}}},
      {"0.4 apart: 0.6 beyond the first point, away from the guard",
       {{0, 0, 0}, {0, 0, 0.4f}},
       {{0, 0, 0}, {0, 0, -0.6f}}},
      {"a zero-length segment stays", {{2, 0, 2}, {2, 0, 2}}, {{2, 0, 2}, {2, 0, 2}}},
      {"three points, short end: dropped, then shortened",
       {{0, 0, 0}, {0, 0, 5}, {0, 0, 5.5f}},
       {{0, 0, 0}, {0, 0, 4}}},
      {"three points, both short: only one dropped",
       {{0, 0, 0}, {0, 0, 0.5f}, {0, 0, 0.9f}},
       {{0, 0, 0}, {0, 0, -0.5f}}},
      {"four points, two short ends: both dropped, no shortening",
       {{0, 0, 0}, {0, 0, 5}, {0, 0, 5.5f}, {0, 0, 5.9f}},
       {{0, 0, 0}, {0, 0, 5}}},
      {"four points, one short end: dropped, then shortened",
       {{0, 0, 0}, {5, 0, 0}, {5, 0, 5}, {5, 0, 5.5f}},
       {{0, 0, 0}, {5, 0, 0}, {5, 0, 4}}},
      {"four long segments: only the end moves",
       {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}, {6, 0, 3}},
       {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}, {5, 0, 3}}},
  };
  // Each case gets a fresh controller. Take z = 0, 5, 5.5: the last segment is 0.5 long, so its
  // end is dropped, and the remaining end at 5 is then pulled back by 1 to 4.
  for (const SetPointCase& c : cases) {
    PlayerController player;
    player.pathPoint = c.path;
    player.SetPoint();
    // The sizes must agree before the loop below indexes both lists.
    ASSERT_EQ(player.pathPoint.size(), c.drawn.size()) << c.what;
    for (size_t k = 0; k < c.drawn.size(); ++k)
      EXPECT_LT(Distance(player.pathPoint[k], c.drawn[k]), 1e-5f) << c.what << ", point " << k;
  }
}

using Marker = PlayerRig;

TEST_F(Marker, LiesUnderItsGuardAtFloorHeightAndSpinsFiveHundredDegreesASecond) {
  GameObject& guard = AddGuard({3.f, 1.2f, 8.f});
  aim_->GetComponent<TargetAim>()->target = Ref<GameObject>(guard);
  aim_->SetActive(true);
  // This frame places the marker and gives the rotation from which the next 50 frames are
  // measured.
  Step();
  const Quat first = aim_->transform().rotation();
  EXPECT_LT(Distance(aim_->transform().position(), {3.f, 0.05f, 8.f}), 1e-5f);
  guard.transform().SetPosition({-2.f, 1.2f, 4.f});
  Step(50);
  EXPECT_LT(Distance(aim_->transform().position(), {-2.f, 0.05f, 4.f}), 1e-5f);
  // 50 frames of 10 degrees: 500, that is 140 past a full turn.
  EXPECT_NEAR(Angle(first, aim_->transform().rotation()), 140.f, 0.05f);
  EXPECT_LT(Distance(aim_->transform().up(), kUp), 1e-4f) << "it stays flat";
}

TEST_F(Marker, HidesWhenItsGuardIsDestroyedOrTheLevelIsOver) {
  GameObject& guard = AddGuard({3.f, 0.f, 8.f});
  TargetAim& aim = *aim_->GetComponent<TargetAim>();
  aim.target = Ref<GameObject>(guard);
  aim_->SetActive(true);
  Step();
  Scene().Destroy(guard);
  Step();  // the guard goes at the end of this frame
  EXPECT_TRUE(aim_->activeSelf());
  // The marker's last update still found the guard, so it takes one more frame to hide.
  Step();
  EXPECT_FALSE(aim_->activeSelf());

  GameObject& other = AddGuard({1.f, 0.f, 1.f});
  aim.target = Ref<GameObject>(other);
  aim_->SetActive(true);
  Step();
  EXPECT_TRUE(aim_->activeSelf());
  Game()._gameOver = true;
  Step();
  EXPECT_FALSE(aim_->activeSelf());
  EXPECT_EQ(aim.target.get(), &other) << "the target is kept";
}

using Scrolling = PlayerRig;

TEST_F(Scrolling, TheLineTextureMovesThreeUnitsInAHundredFramesWhateverTheFrameRateAndOnlyOnItsLine) {
  // A hundred frames last 2 s at 0.02 and 0.5 s at 0.005, yet both must end at -3. The shift is
  // therefore 0.03 a frame, not scaled by time.
  for (double dt : {0.02, 0.005}) {
    GameObject& o = Scene().CreateObject("Line");
    LineRenderer& line = o.AddComponent<LineRenderer>();
    o.AddComponent<Linerenderer_Controller>();
    LineRenderer& plain = Scene().CreateObject("Plain").AddComponent<LineRenderer>();
    for (int f = 0; f < 100; ++f) {
      Time::BeginFrame(dt);
      Scene().RunStart();
      Scene().RunUpdate();
    }
    EXPECT_NEAR(line.material.textureOffset.x, -3.f, 1e-4f) << "dt " << dt;
    EXPECT_EQ(line.material.textureOffset.y, 0.f);
    EXPECT_EQ(plain.material.textureOffset.x, 0.f);
  }
}

TEST_F(Scrolling, RotateZTurnsItsObjectBackwardsAboutItsForwardAxis) {
  GameObject& o = Scene().CreateObject("Spinner");
  // With a yaw of 30 degrees the object's own forward differs from the world's, so the right-hand
  // multiplication below tells a turn about the local axis from one about the world axis. Fifty
  // frames of 0.02 s at 90 degrees a second make -90.
  o.transform().SetRotation(Euler(0.f, 30.f, 0.f));
  o.AddComponent<Rotate_Z>().speed = 90.f;
  Step();
  const Quat start = o.transform().rotation();
  Step(50);
  const Quat expected = start * AngleAxis(-90.f, kForward);
  EXPECT_LT(Angle(o.transform().rotation(), expected), 0.05f);
}

}  // namespace
}  // namespace ss::test
