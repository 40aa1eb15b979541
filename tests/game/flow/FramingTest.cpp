// Both play views over every shipped layout at 540 x 960: every outer wall can be brought into view
// between the HUD bar and the banner strip, and the player is never cut at the edge.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/flow/CameraController.h"
#include "game/flow/PlayFraming.h"
#include "game/level/LevelGenerator.h"
#include "tests/support/PlayHarness.h"

namespace ss::test {
namespace {

// Outer walls stand on the boundary lines: half a unit thick outside them, two units high.
constexpr float kWallOut = 0.5f, kWallHeight = 2.f;
// The player's figure from the feet to above the health bar, and half its width.
constexpr float kFigureRadius = 0.45f, kFigureTop = 2.4f, kBarAhead = 1.05f, kBarHalfWidth = 0.65f;

class Framing : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    h_.StartLevel(GetParam());
    ASSERT_TRUE(h_.WaitForPlay());
    ASSERT_EQ(Input::screenSize(), Vec2(540.f, 960.f));
    area_ = PlayFraming::PlayArea(Input::screenSize());
    rig_ = h_.Find("MainCamera");
    ASSERT_NE(rig_, nullptr);
    for (CameraController* c : h_.Find("Level")->scene().FindObjectsOfType<CameraController>())
      if (c->gameObject().activeInHierarchy()) follow_ = c;
    ASSERT_NE(follow_, nullptr);
  }

  // Where `camera` shows `world`, with the rig at `rigAt`; fails naming `what` when it is outside the
  // arena part of the window.
  void ExpectShown(const char* view, Vec3 rigAt, Vec3 world, const std::string& what) {
    rig_->transform().SetPosition(rigAt);
    const Camera& camera = *h_.Find(view)->GetComponent<Camera>();
    const Vec3 p = camera.WorldToScreenPoint(world);
    const bool inside =
        p.z > 0.f && p.x >= area_.min.x && p.x <= area_.max.x && p.y >= area_.min.y && p.y <= area_.max.y;
    std::ostringstream where;
    where << "level " << GetParam() << ", " << view << ": " << what << " (" << world.x << ", " << world.y
          << ", " << world.z << ") shows at pixel (" << p.x << ", " << p.y << ")";
    EXPECT_TRUE(inside) << where.str();
  }

  PlayHarness h_;
  Rect area_;
  GameObject* rig_ = nullptr;
  CameraController* follow_ = nullptr;
};

TEST_P(Framing, OuterWallsShowAtTheClampAndThePlayerIsNeverCut) {
  const LevelGenerator& g = *LevelGenerator::Instance;
  const CameraController& f = *follow_;
  for (const char* view : {"Camera2D", "Camera3D"}) {
    // Each corner of the walled arena, top and foot, with the rig as far towards it as the clamp lets.
    for (float x : {g.boundary_left - kWallOut, g.boundary_right + kWallOut})
      for (float z : {g.boundary_down - kWallOut, g.boundary_top + kWallOut})
        for (float y : {0.f, kWallHeight}) {
          const Vec3 rigAt{x < 0.f ? f.min_x : f.max_x, 0.f, z < 0.f ? f.min_z : f.max_z};
          ExpectShown(view, rigAt, {x, y, z}, "wall corner");
        }
    // The rig keeps its offset to the player except where the clamp holds it back, so the offset ranges
    // between zero and what the player reaches at each wall with the rig held at the bound.
    const float offsetX[] = {std::min(0.f, g.boundary_left + kFigureRadius - f.min_x),
                             std::max(0.f, g.boundary_right - kFigureRadius - f.max_x)};
    const float offsetZ[] = {std::min(0.f, g.boundary_down + kFigureRadius - f.min_z),
                             std::max(0.f, g.boundary_top - kFigureRadius - f.max_z)};
    const Vec3 rigAt{0.f, 0.f, 10.f};
    for (float ox : offsetX)
      for (float oz : offsetZ) {
        const Vec3 at = rigAt + Vec3(ox, 0.f, oz);
        for (float dx : {-kFigureRadius, kFigureRadius})
          for (float dz : {-kFigureRadius, kFigureRadius})
            for (float y : {0.f, kFigureTop}) ExpectShown(view, rigAt, at + Vec3(dx, y, dz), "player");
        for (float dx : {-kBarHalfWidth, kBarHalfWidth})
          ExpectShown(view, rigAt, at + Vec3(dx, kFigureTop, kBarAhead), "health bar");
      }
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, Framing, ::testing::Range(1, 31));

}  // namespace
}  // namespace ss::test
