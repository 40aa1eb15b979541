/*
 * Checks the mapping between world and screen in both projections: known points must land on the
 * expected pixels, and a ray sent back through a projected pixel must reach its world point.
 * Screen y grows downward from the top edge.
 */
#include "engine/render/CameraView.h"

#include <gtest/gtest.h>

namespace ss {
namespace {

constexpr glm::ivec2 kScreen{540, 960};

CameraView LookingDownAtOrigin(bool orthographic) {
  CameraView camera;
  camera.position = {0.f, 10.f, 0.f};
  camera.rotation = Euler(90.f, 0.f, 0.f);  // forward turns to -y, up to +z
  camera.orthographic = orthographic;
  return camera;
}

TEST(CameraView, PointsOnTheCameraRightAndUpLandRightAndAboveTheCentre) {
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    const CameraView camera = LookingDownAtOrigin(ortho);
    const Vec3 centre = WorldToScreenPoint(camera, {0.f, 0.f, 0.f}, kScreen);
    EXPECT_NEAR(centre.x, 270.f, 1e-2f);
    EXPECT_NEAR(centre.y, 480.f, 1e-2f);
    // z carries the distance in front of the camera, here its height of 10.
    EXPECT_NEAR(centre.z, 10.f, 1e-3f);
    const Vec3 right = WorldToScreenPoint(camera, {1.f, 0.f, 0.f}, kScreen);
    const Vec3 ahead = WorldToScreenPoint(camera, {0.f, 0.f, 1.f}, kScreen);  // +z is screen up from above
    EXPECT_GT(right.x, centre.x + 1.f);
    EXPECT_NEAR(right.y, centre.y, 1e-2f);
    EXPECT_LT(ahead.y, centre.y - 1.f);
  }
}

TEST(CameraView, ScreenPointToRayHitsTheWorldPointThatProjectsThere) {
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    CameraView camera;
    camera.position = {3.f, 12.f, -8.f};
    camera.rotation = LookRotation(Vec3(0.f, -12.f, 9.f));
    camera.orthographic = ortho;
    const Vec3 target{1.5f, 0.f, 2.f};
    const Vec3 screen = WorldToScreenPoint(camera, target, kScreen);
    const ViewRay ray = ScreenPointToRay(camera, Vec2(screen), kScreen);
    EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-4f);
    // The division below needs a descending ray; a level one would divide by zero.
    ASSERT_LT(ray.direction.y, 0.f);
    // Solves origin.y + t * direction.y = 0 for t: from height 12 with direction.y at -0.8, t is
    // 15.
    const Vec3 floorHit = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
    EXPECT_LT(Distance(floorHit, target), 1e-2f);
  }
}

TEST(CameraView, OrthographicSizeIsHalfTheVisibleHeight) {
  CameraView camera = LookingDownAtOrigin(true);
  camera.orthographicSize = 4.f;
  const Vec3 top = WorldToScreenPoint(camera, {0.f, 0.f, 4.f}, kScreen);
  // Eight visible units over 960 pixels give 120 per unit, so z = 4 lies 480 above the centre, at
  // row 0.
  EXPECT_NEAR(top.y, 0.f, 1e-2f);
}

}  // namespace
}  // namespace ss
