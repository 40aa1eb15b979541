/*
 * Tests the navigation agent as a component, on a mesh built from the colliders of a small scene.
 * The fixture places floor and wall and then builds the mesh; a test adds an agent and advances
 * the scene and the navigation system in turn. What counts is the object's transform, which the
 * agent moves and which code may also set.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "tests/engine/core/CoreFixture.h"

namespace ss::test {
namespace {

// A 20 x 20 floor with a wall across z = 5 from x = -10 to x = 6: the way to the far side is at x > 6.
class NavComponents : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    GameObject& ground = scene().CreateObject("ground");
    // Collider boxes take full sizes here, so a floor 0.2 thick centred at -0.1 has its top at y =
    // 0.
    ground.transform().SetPosition({0, -0.1f, 0});
    ground.AddComponent<Collider>(ColliderShape::Box({20, 0.2f, 20})).SetNavArea(NavArea::Walkable);
    GameObject& wall = scene().CreateObject("wall");
    wall.transform().SetPosition({-2, 1, 5});
    wall.AddComponent<Collider>(ColliderShape::Box({16, 2, 0.5f}));
    // Comes last because the mesh is built from the colliders that exist at this moment.
    ASSERT_TRUE(scene().CreateObject("surface").AddComponent<NavMeshSurface>().BuildNavMesh());
  }
  void TearDown() override {
    CoreFixture::TearDown();
    // The navigation system is static, so what it holds would otherwise carry over into the next
    // test.
    NavSystem::Clear();
  }
  void StepAgents(int frames) {
    for (int i = 0; i < frames; ++i) {
      Step();
      // The same 0.02 s as a default scene frame, which keeps agents and scene time in step.
      NavSystem::StepAgents(0.02f);
    }
  }
  NavMeshAgent& MakeAgent(Vec3 at) {
    GameObject& o = scene().CreateObject("agent");
    o.transform().SetPosition(at);
    NavMeshAgent& a = o.AddComponent<NavMeshAgent>();
    a.SetSpeed(4);
    // Full speed is reached in 4 / 50 = 0.08 s, so distances are close to speed times time.
    a.SetAcceleration(50);
    a.SetAngularSpeed(360);
    a.SetStoppingDistance(0.1f);
    return a;
  }
};

TEST_F(NavComponents, AgentRoutesAroundTheWallAndReportsItsCorners) {
  NavMeshAgent& a = MakeAgent({-5, 0, 0});
  ASSERT_TRUE(a.SetDestination({-5, 0, 9}));
  const auto corners = a.pathCorners();
  ASSERT_GE(corners.size(), 3u);
  EXPECT_NEAR(corners.front().x, -5, 0.2f);
  EXPECT_NEAR(corners.back().z, 9, 0.2f);
  bool passesTheGap = false;
  for (const Vec3& c : corners) passesTheGap = passesTheGap || c.x > 6;
  EXPECT_TRUE(passesTheGap);
  // 400 frames are 8 s, or about 32 units at speed 4, enough for the detour of roughly 24.
  StepAgents(400);
  EXPECT_LT(Distance(a.transform().position(), {-5, a.transform().position().y, 9}), 0.3f);
}

TEST_F(NavComponents, AgentStandsOnTheFloorNotOnTheVoxelTops) {
  NavMeshAgent& a = MakeAgent({-5, 0, 0});
  a.SetDestination({3, 0, -4});
  // At most 8 of the nearly 9 units are covered in these 2 s, so the height is checked while the
  // agent still walks.
  StepAgents(100);
  EXPECT_NEAR(a.transform().position().y, 0.f, 1e-4f);
}

TEST_F(NavComponents, CompletePathTestFailsForAPointInsideTheWall) {
  NavMeshAgent& a = MakeAgent({0, 0, 0});
  NavMeshPath path;
  EXPECT_TRUE(a.CalculatePath({0, 0, 9}, path));
  EXPECT_EQ(path.status, NavPath::Status::Complete);
  // The point lies within the wall, where there is no mesh, so a path that merely gets close does
  // not count.
  EXPECT_FALSE(a.CalculatePath({0, 0, 5}, path));
}

TEST_F(NavComponents, MovingTheObjectFromCodeMovesTheAgentAndZeroSpeedStaysInPlace) {
  NavMeshAgent& a = MakeAgent({-5, 0, 0});
  a.SetDestination({-5, 0, -8});
  StepAgents(5);
  a.transform().SetPosition({0, 0, 2});
  // With no speed, the only thing that could shift the object is the agent putting back its old
  // place near x = -5.
  a.SetSpeed(0);
  StepAgents(20);
  EXPECT_NEAR(a.transform().position().x, 0, 1e-3f);
  EXPECT_NEAR(a.transform().position().z, 2, 1e-3f);
}

TEST_F(NavComponents, StopKeepsThePathAndResumeGoesOn) {
  NavMeshAgent& a = MakeAgent({-5, 0, -5});
  a.SetDestination({5, 0, -5});
  StepAgents(10);
  a.Stop();
  const Vec3 stopped = a.transform().position();
  StepAgents(20);
  EXPECT_EQ(a.transform().position(), stopped);
  EXPECT_TRUE(a.hasPath());
  a.Resume();
  // The 4 s allow for about 16 units, more than what is left of the 10.
  StepAgents(200);
  EXPECT_NEAR(a.transform().position().x, 5, 0.3f);
}

}  // namespace
}  // namespace ss::test
