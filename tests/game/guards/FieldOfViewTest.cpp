/*
 * Checks how the vision cone in front of a guard is shaped, when it is rebuilt and when it is left
 * alone. The fixture hangs a cone on a plain object, each test steps the engine, and the resulting
 * mesh or its version counter is read back. Two separate objects decide about rebuilding: the rig,
 * through its distance to the cone, and the drawing camera, through what it shows. Settings and
 * positions therefore have to be in place before the step whose mesh is examined. The last test
 * examines the cone that comes with the real guard template.
 */
#include <gtest/gtest.h>
#include "game/scenes/GuardTemplate.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "game/guards/FieldOfView.h"
#include "tests/game/guards/GuardWorld.h"

namespace ss::test {
namespace {

// A bare "guard" at the origin facing +z with its cone child just above the floor, the camera rig, and a
// drawing camera high above the origin that sees 100 units around it, apart from the rig.
class VisionCone : public GuardWorld {
 protected:
  void SetUp() override {
    GuardWorld::SetUp();
    Input::SetScreenSize({540.f, 960.f});
    // The world below runs headless, and a cone is rebuilt only in drawn frames, so drawing has to
    // be declared here or every mesh would stay unbuilt.
    Camera::SetFramesDrawn(true);
    rig = &scene().CreateObject("MainCamera");
    eye = &scene().CreateObject("Eye").AddComponent<Camera>();
    eye->transform().SetPosition({0.f, 40.f, 0.f});
    eye->transform().SetRotation(Euler(90.f, 0.f, 0.f));
    eye->orthographic = true;
    eye->orthographicSize = 100.f;
  }
  void TearDown() override {
    // The flag is static and outlives the engine, so leaving it on would carry over into later
    // tests in the same process.
    Camera::SetFramesDrawn(false);
    GuardWorld::TearDown();
  }
  // Does not step, so the caller can still change the scene before the cone's first frame. A
  // second call would repoint `guard` at the new parent.
  FieldOfView& Cone(float viewAngle, float meshResolution, float radius = 9.f) {
    guard = &scene().CreateObject("guard");
    GameObject& cone = scene().CreateObject("cone", guard);
    cone.transform().SetLocalPosition({0.f, 0.03f, 0.f});
    FieldOfView& f = cone.AddComponent<FieldOfView>();
    f.viewAngle = viewAngle;
    f.meshResolution = meshResolution;
    f.viewRadius = radius;
    f.viewMeshFilter = Ref<MeshFilter>(cone.AddComponent<MeshFilter>());
    return f;
  }
  const Mesh& MeshOf(const FieldOfView& f) { return *f.viewMeshFilter->mesh; }
  // Whether one more frame rebuilt the cone.
  bool Rebuilt(const FieldOfView& f) {
    // The version is compared rather than the vertices, because a rebuild in an unchanged scene
    // yields the same shape.
    const uint64_t before = MeshOf(f).version();
    Step();
    return MeshOf(f).version() != before;
  }
  GameObject* guard = nullptr;
  GameObject* rig = nullptr;
  Camera* eye = nullptr;
};

TEST_F(VisionCone, NinetyDegreesAtATenthGiveTenRaysElevenVerticesAndNineClockwiseTriangles) {
  FieldOfView& f = Cone(90.f, 0.1f);
  Step();
  const Mesh& m = MeshOf(f);
  EXPECT_EQ(m.name(), "View Mesh");
  ASSERT_EQ(m.vertices().size(), 11u);
  ASSERT_EQ(m.triangles().size(), 27u);
  EXPECT_EQ(m.vertices()[0], Vec3(0.f));
  // Ten rays spread evenly over 90 degrees lie 10 apart: ray 0 points to 315, ray 5 to 5 and ray 9
  // to 45, where 405 wraps round.
  for (int i = 0; i <= 9; ++i) {
    const Vec3 v = m.vertices()[i + 1];
    EXPECT_NEAR(glm::length(v), 9.f, 1e-4f) << "a free ray ends at viewRadius";
    EXPECT_NEAR(HeadingOf(v), std::fmod(360.f - 45.f + 10.f * i, 360.f), 1e-3f) << "ray " << i;
  }
  // Triangles fan out from the shared apex at vertex 0, each joining two neighbouring rays: j = 0
  // gives 0, 1, 2 and j = 8 gives 0, 9, 10.
  for (uint32_t j = 0; j < 9; ++j) {
    EXPECT_EQ(m.triangles()[3 * j], 0u);
    EXPECT_EQ(m.triangles()[3 * j + 1], j + 1);
    EXPECT_EQ(m.triangles()[3 * j + 2], j + 2);
    const Vec3 a = m.vertices()[0], b = m.vertices()[j + 1], c = m.vertices()[j + 2];
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.f) << "faces up, clockwise seen from above";
  }
}

// `steps` counts the gaps between rays, so the mesh has steps + 1 ray ends plus the apex.
struct RayCount {
  float viewAngle, meshResolution;
  size_t steps;
};

class VisionConeRays : public VisionCone, public ::testing::WithParamInterface<RayCount> {};

TEST_P(VisionConeRays, StepsAreTheProductRoundedHalfToEven) {
  const RayCount& c = GetParam();
  FieldOfView& f = Cone(c.viewAngle, c.meshResolution);
  Step();
  EXPECT_EQ(MeshOf(f).vertices().size(), c.steps + 2);
  EXPECT_EQ(MeshOf(f).triangles().size(), 3 * c.steps);
}

// 5 x 0.5 = 2.5 goes down to 2 while 7 x 0.5 = 3.5 goes up to 4; the two ties tell half-to-even
// from plain half-up. 60 x 0.26 = 15.6 rounds to 16.
INSTANTIATE_TEST_SUITE_P(Rounding, VisionConeRays,
                         ::testing::Values(RayCount{5.f, 0.5f, 2}, RayCount{7.f, 0.5f, 4},
                                           RayCount{360.f, 0.2f, 72}, RayCount{60.f, 0.26f, 16}));

TEST_F(VisionCone, AWallAcrossPartOfTheConeCutsTheRaysThatMeetIt) {
  Wall({3.f, 1.f, 4.25f}, {6.f, 2.f, 0.5f});  // its near face at z = 4 covers x from 0 to 6
  FieldOfView& f = Cone(90.f, 0.1f);
  Step();
  const auto& v = MeshOf(f).vertices();
  for (int i = 0; i <= 9; ++i) {
    const float heading = -45.f + 10.f * i;
    const FieldOfView::ViewCastInfo info = f.ViewCast(heading);
    // Headings are -45, -35 and so on to 45, never 0, so no ray grazes the wall's edge at x = 0.
    // At 45 degrees the hit lies at x = 4, still on the wall, at a distance of 4 / cos 45 = 5.66.
    if (heading > 0.f) {
      EXPECT_TRUE(info.hit) << heading;
      EXPECT_NEAR(v[i + 1].z, 4.f, 1e-3f) << heading;
      EXPECT_NEAR(info.dst, 4.f / std::cos(heading * kDegToRad), 1e-3f);
    } else {
      EXPECT_FALSE(info.hit) << heading;
      EXPECT_NEAR(glm::length(v[i + 1]), 9.f, 1e-4f) << heading;
      EXPECT_FLOAT_EQ(info.dst, 9.f);
    }
    EXPECT_FLOAT_EQ(info.angle, heading);
  }
}

TEST_F(VisionCone, DirectionsOfHeadingsAreGlobalOrAddTheConesOwnHeading) {
  FieldOfView& f = Cone(90.f, 0.1f);
  guard->transform().SetRotation(Euler(0.f, 90.f, 0.f));
  const Vec3 global = f.DirFromAngle(0.f, true), local = f.DirFromAngle(0.f, false);
  EXPECT_NEAR(global.z, 1.f, 1e-6f);
  EXPECT_NEAR(local.x, 1.f, 1e-5f);
  EXPECT_NEAR(local.z, 0.f, 1e-5f);
}

TEST_F(VisionCone, AConeFortyFiveUnitsFromTheCameraFreezesAndStillTurnsWithTheGuard) {
  FieldOfView& f = Cone(90.f, 0.1f);
  // The rig is 50 units away in space but only 30 across the floor, so the cone must still be
  // redrawn.
  rig->transform().SetPosition({30.f, 40.f, 0.f});  // height does not count
  Step();
  const uint64_t drawn = MeshOf(f).version();
  const std::vector<Vec3> shape = MeshOf(f).vertices();
  Step();
  EXPECT_GT(MeshOf(f).version(), drawn) << "redrawn every frame within 45 units";
  // Exactly 45 units already freezes the cone; 44.9 further down revives it.
  rig->transform().SetPosition({45.f, 0.f, 0.f});
  Step();
  const uint64_t frozen = MeshOf(f).version();
  Wall({3.f, 1.f, 4.25f}, {6.f, 2.f, 0.5f});
  // Vertices are local to the cone, so the frozen shape turns with its parent without a rebuild,
  // and the new wall does not cut it until the rig returns.
  guard->transform().SetRotation(Euler(0.f, 30.f, 0.f));
  Step(3);
  EXPECT_EQ(MeshOf(f).version(), frozen);
  EXPECT_EQ(MeshOf(f).vertices(), shape);
  EXPECT_EQ(f.po1, Vec3(0.f));
  EXPECT_EQ(f.po2, Vec3(45.f, 0.f, 0.f));
  rig->transform().SetPosition({44.9f, 0.f, 0.f});
  Step();
  EXPECT_GT(MeshOf(f).version(), frozen);
  EXPECT_NE(MeshOf(f).vertices(), shape);
}

// The 2D view shows 10 units either side of its centre at 540 x 960, and 17.8 up and down; a cone reaches
// 9 units.
TEST_F(VisionCone, AConeIsRebuiltOnlyWhileItsFanShowsInADrawnFrameAndOnTheFrameItComesIntoView) {
  // At 540 x 960 the half width is 17.78 x 540 / 960 = 10 units.
  eye->orthographicSize = 17.78f;
  FieldOfView& f = Cone(90.f, 0.1f);
  Step();
  struct Case {
    Vec3 guardAt;
    bool rebuilt;
  } cases[] = {
      {{0.f, 0.f, 0.f}, true},    {{18.f, 0.f, 0.f}, true},  {{-18.f, 0.f, 5.f}, true},
      {{0.f, 0.f, 26.f}, true},   {{0.f, 0.f, -26.f}, true}, {{21.f, 0.f, 0.f}, false},
      {{-21.f, 0.f, 0.f}, false}, {{0.f, 0.f, 29.f}, false}, {{25.f, 0.f, -30.f}, false},
      {{3.f, 0.f, -4.f}, true},
  };
  // The expected values count the 9-unit reach to every side. A guard at x = 18 reaches back to 9,
  // inside the 10-unit half width, while one at 21 reaches only 12. Along z, 26 - 9 = 17 is inside
  // 17.78 and 29 - 9 = 20 is not. The last case follows hidden ones, so a single frame must bring
  // the cone back.
  for (const Case& c : cases) {
    guard->transform().SetPosition(c.guardAt);
    rig->transform().SetPosition(c.guardAt);  // the rig's 45-unit rule is not what is tested here
    EXPECT_EQ(Rebuilt(f), c.rebuilt) << "guard at " << c.guardAt.x << ", " << c.guardAt.z;
  }
  Camera::SetFramesDrawn(false);
  EXPECT_FALSE(Rebuilt(f)) << "a run that draws nothing rebuilds no cone";
  Camera::SetFramesDrawn(true);
  eye->orthographic = false;  // the 3D view, looking along +z from behind the guard
  // Pitched 45 degrees down from height 10, the view meets the floor 10 units ahead at z = -4,
  // right where the last case left the guard.
  eye->transform().SetPosition({3.f, 10.f, -14.f});
  eye->transform().SetRotation(Euler(45.f, 0.f, 0.f));
  EXPECT_TRUE(Rebuilt(f));
  eye->transform().SetPosition({3.f, 10.f, 20.f});
  EXPECT_FALSE(Rebuilt(f)) << "a cone behind the camera is not seen";
  eye->gameObject().SetActive(false);
  EXPECT_FALSE(Rebuilt(f)) << "nor with no camera at all";
}

TEST_F(VisionCone, TheGuardTemplateShowsTheDetectionReachAhead) {
  AiPlayerController& g = Guard({0.f, 0.f, 0.f});
  Step(2);
  // The cone has to stay the template's last child, since it is looked up by that position.
  GameObject& cone = g.gameObject().child(g.gameObject().childCount() - 1);
  FieldOfView& f = *cone.GetComponent<FieldOfView>();
  EXPECT_EQ(cone.name(), "ViewCone");
  EXPECT_EQ(f.viewRadius, GuardSight::kConeRadius);
  EXPECT_EQ(f.viewAngle, GuardSight::kConeAngle);
  EXPECT_EQ(cone.GetComponent<MeshRenderer>()->queue, RenderQueue::FloorDecal);
  EXPECT_EQ(cone.GetComponent<MeshFilter>()->mesh.get(), f.viewMesh.get());
  EXPECT_EQ(MeshOf(f).vertices().size(), 24u);  // 110 x 0.2: 22 steps, 23 rays
}

}  // namespace
}  // namespace ss::test
