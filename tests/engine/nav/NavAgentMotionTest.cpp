/*
 * Drives the agent's motion directly against a navigation mesh, without scene or components. A
 * test warps an agent onto the mesh, gives it a destination and calls Step at 60 frames a second,
 * checking position, velocity, rotation and path as it goes. The mesh is handed to each call
 * instead of being kept by the test's agent, which lets one test swap in a changed mesh mid-walk.
 * The level tests share one mesh and only query it.
 */
#include "engine/nav/NavAgentMotion.h"

#include <gtest/gtest.h>

#include "tests/engine/nav/NavTestLevel.h"

namespace ss {
namespace {

using navtest::Horizontal;

constexpr float kDt = 1.f / 60.f;
// Bounds the walking loops, so that an agent that does not arrive ends in a failed check rather
// than a hang.
constexpr int kMaxSteps = 60 * 60;  // a minute of frames

class NavAgentOnLevel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    mesh_ = new NavMesh();
    // The mesh is built once for the whole suite, so a test that needs a different level must
    // build its own instead of changing this one.
    ASSERT_TRUE(navtest::BuildLevel(*mesh_).IsOk());
  }
  static void TearDownTestSuite() {
    delete mesh_;
    mesh_ = nullptr;
  }

  NavAgentMotion AgentAt(Vec3 start) {
    NavAgentMotion agent;
    // An ASSERT returns from its function without a value and would not compile here, so a failed
    // warp is recorded and the test goes on.
    EXPECT_TRUE(agent.Warp(*mesh_, start));
    return agent;
  }

  // Steps until the agent has no path; returns the number of steps taken.
  int RunToArrival(NavAgentMotion& agent) {
    int steps = 0;
    // Reaching the step limit also ends the loop, so the caller has to check HasPath to know that
    // the agent really arrived.
    while (agent.HasPath() && steps < kMaxSteps) {
      agent.Step(*mesh_, kDt);
      ++steps;
    }
    return steps;
  }

  static NavMesh* mesh_;
};

NavMesh* NavAgentOnLevel::mesh_ = nullptr;

TEST_F(NavAgentOnLevel, RoutesAroundTheWallThroughTheGapAndArrives) {
  const Vec3 start{0.f, 0.f, -10.f}, goal{0.f, 0.f, 10.f};
  NavAgentMotion agent = AgentAt(start);
  ASSERT_TRUE(agent.SetDestination(*mesh_, goal));
  EXPECT_EQ(agent.PathStatus(), NavPath::Status::Complete);
  const std::vector<Vec3> corners = agent.Corners();
  ASSERT_GT(corners.size(), 2u);
  EXPECT_EQ(corners.front(), agent.Position());
  EXPECT_LT(Horizontal(corners.back(), goal), 0.1f);
  // Read before the first step, because the remaining distance shrinks on the way and is zero on
  // arrival.
  const float planned = agent.RemainingDistance();
  // Start and goal both have x = 0, so the route must go out to the gap and back, at least twice
  // the gap's x.
  EXPECT_GT(planned, 2.f * navtest::kGapStartX);

  float walked = 0.f;
  for (int i = 0; i < kMaxSteps && agent.HasPath(); ++i) {
    const Vec3 before = agent.Position();
    agent.Step(*mesh_, kDt);
    walked += Horizontal(before, agent.Position());
    // The wall runs along z = 0; an agent this close to that line has to be in the gap.
    if (std::abs(agent.Position().z) < 0.6f) {
      EXPECT_GT(agent.Position().x, navtest::kGapStartX);
    }
    EXPECT_TRUE(mesh_->IsOnMesh(agent.Position(), 0.05f));
  }
  EXPECT_FALSE(agent.HasPath());
  EXPECT_LT(Horizontal(agent.Position(), goal), 0.05f);
  EXPECT_NEAR(walked, planned, 0.5f) << "the agent walks the planned path, not a shortcut";
}

TEST_F(NavAgentOnLevel, AgentWithSpeedZeroStaysInPlace) {
  const Vec3 start{0.f, 0.f, -30.f};
  NavAgentMotion agent = AgentAt(start);
  agent.Params().speed = 0.f;
  // Taken after the warp, which may have moved the agent from the requested start to a nearby mesh
  // point.
  const Vec3 placed = agent.Position();
  const Quat facing = agent.Rotation();
  ASSERT_TRUE(agent.SetDestination(*mesh_, {5.f, 0.f, -15.f}));
  for (int i = 0; i < 120; ++i) agent.Step(*mesh_, kDt);
  EXPECT_EQ(agent.Position(), placed);
  EXPECT_EQ(agent.Velocity(), Vec3(0.f));
  EXPECT_EQ(agent.Rotation(), facing);
  // Zero speed is not arrival: after two seconds of steps the path is still there.
  EXPECT_TRUE(agent.HasPath());
}

TEST_F(NavAgentOnLevel, AgentStopsWithinItsStoppingDistanceAndStaysThere) {
  // The agent must come to rest within 0.05 of the chosen distance, so for 2 it stops between 1.95
  // and 2.05 from the goal.
  for (const float stoppingDistance : {0.f, 0.5f, 2.f}) {
    SCOPED_TRACE(stoppingDistance);
    const Vec3 goal{0.f, 0.f, -15.f};
    NavAgentMotion agent = AgentAt({0.f, 0.f, -35.f});
    agent.Params().stoppingDistance = stoppingDistance;
    ASSERT_TRUE(agent.SetDestination(*mesh_, goal));
    RunToArrival(agent);
    ASSERT_FALSE(agent.HasPath());
    const float left = Horizontal(agent.Position(), goal);
    EXPECT_LE(left, stoppingDistance + 0.05f);
    EXPECT_GE(left, stoppingDistance - 0.05f) << "stops at the stopping distance, not short of it";
    EXPECT_EQ(agent.Velocity(), Vec3(0.f));
    EXPECT_EQ(agent.RemainingDistance(), 0.f);
    const Vec3 rest = agent.Position();
    // Further steps after arrival must not let the agent creep closer, hence the exact comparison.
    for (int i = 0; i < 30; ++i) agent.Step(*mesh_, kDt);
    EXPECT_EQ(agent.Position(), rest);
  }
}

TEST_F(NavAgentOnLevel, SpeedChangesByAtMostAccelerationAndNeverExceedsTopSpeed) {
  NavAgentMotion agent = AgentAt({0.f, 0.f, -35.f});
  agent.Params().speed = 4.f;
  agent.Params().acceleration = 2.f;
  // Reaching 4 at an acceleration of 2 takes 2 s and 4 units, so the 25 units to the goal leave
  // ample room for top speed.
  ASSERT_TRUE(agent.SetDestination(*mesh_, {0.f, 0.f, -10.f}));
  float previous = 0.f, fastest = 0.f;
  while (agent.HasPath()) {
    agent.Step(*mesh_, kDt);
    const float speed = glm::length(agent.Velocity());
    // The arriving step is left out because it sets the velocity to zero at once, which can be a
    // larger change than one step of acceleration.
    if (agent.HasPath()) {
      EXPECT_LE(std::abs(speed - previous), 2.f * kDt + 1e-3f);
    }
    EXPECT_LE(speed, 4.f + 1e-3f);
    fastest = std::max(fastest, speed);
    previous = speed;
  }
  EXPECT_NEAR(fastest, 4.f, 1e-3f) << "a long straight path reaches top speed";
}

TEST_F(NavAgentOnLevel, RotationTurnsAtMostAngularSpeedPerStepTowardsTravel) {
  NavAgentMotion agent = AgentAt({0.f, 0.f, -20.f});
  agent.Params().angularSpeed = 90.f;
  agent.SetRotation(Euler(0.f, 0.f, 0.f));  // facing +z, the goal lies behind along -z
  ASSERT_TRUE(agent.SetDestination(*mesh_, {0.f, 0.f, -35.f}));
  // 90 degrees a second over 1/60 s is 1.5 degrees a step, so the 60th step, i = 59, completes 90
  // degrees.
  const float maxStep = 90.f * kDt;
  for (int i = 0; i < 150; ++i) {
    const Quat before = agent.Rotation();
    agent.Step(*mesh_, kDt);
    EXPECT_LE(Angle(before, agent.Rotation()), maxStep + 1e-2f);
    if (i == 59) {
      EXPECT_NEAR(Angle(Euler(0.f, 0.f, 0.f), agent.Rotation()), 90.f, 0.5f) << "turns at full rate";
    }
  }
  // After 2.5 s at 90 degrees/s the 180-degree turn is done and the agent faces its travel.
  EXPECT_NEAR(HeadingOf(agent.Rotation() * kForward), 180.f, 0.5f);
  // Velocity is zero after arrival, so this also shows that the agent is still on its way.
  EXPECT_LT(agent.Velocity().z, 0.f);
}

TEST_F(NavAgentOnLevel, StopKeepsThePathAndResumeGoesOn) {
  const Vec3 goal{0.f, 0.f, 10.f};
  NavAgentMotion agent = AgentAt({0.f, 0.f, -10.f});
  ASSERT_TRUE(agent.SetDestination(*mesh_, goal));
  for (int i = 0; i < 30; ++i) agent.Step(*mesh_, kDt);
  agent.Stop();
  const Vec3 held = agent.Position();
  // Copied, so that the path after a second of standing still can be compared with the one held
  // when it stopped.
  const std::vector<Vec3> corners = agent.Corners();
  for (int i = 0; i < 60; ++i) agent.Step(*mesh_, kDt);
  EXPECT_TRUE(agent.IsStopped());
  EXPECT_EQ(agent.Position(), held);
  EXPECT_EQ(agent.Velocity(), Vec3(0.f));
  EXPECT_EQ(agent.Corners(), corners);

  agent.Resume();
  agent.Step(*mesh_, kDt);
  // A single step must already move the agent; resuming needs no new destination.
  EXPECT_NE(agent.Position(), held);
  RunToArrival(agent);
  EXPECT_LT(Horizontal(agent.Position(), goal), 0.05f);
}

TEST_F(NavAgentOnLevel, DestinationOffTheMeshGoesToItsNearestMeshPoint) {
  // The closed room has mesh of its own inside. Its nearest mesh point is therefore in the room,
  // while the path can only lead up to the outside.
  const Vec3 offMesh[] = {navtest::kInsideCrate, {0.f, 0.f, -60.f}, navtest::kInsideRoom};
  for (const Vec3& target : offMesh) {
    SCOPED_TRACE(testing::Message() << target.x << ", " << target.z);
    NavAgentMotion agent = AgentAt({0.f, 0.f, -10.f});
    ASSERT_TRUE(agent.SetDestination(*mesh_, target));
    EXPECT_TRUE(mesh_->IsOnMesh(agent.Destination(), 0.05f));
    EXPECT_EQ(agent.Destination(), *mesh_->NearestPointAnywhere(target));
    // The status refers to the point asked for, so it is partial even when the replacement point
    // itself can be reached.
    EXPECT_EQ(agent.PathStatus(), NavPath::Status::Partial);
    // Arrival is measured against the path's last corner, because the destination may lie where no
    // path leads.
    const Vec3 pathEnd = agent.Corners().back();
    RunToArrival(agent);
    EXPECT_FALSE(agent.HasPath());
    EXPECT_LT(Horizontal(agent.Position(), pathEnd), 0.05f);
  }
}

TEST_F(NavAgentOnLevel, WarpPutsTheAgentOnItsNearestMeshPointAndDropsThePath) {
  NavAgentMotion agent = AgentAt({0.f, 0.f, -10.f});
  ASSERT_TRUE(agent.SetDestination(*mesh_, navtest::kOpenPoint));
  // One step under way gives the warp both a path and a motion to clear.
  agent.Step(*mesh_, kDt);
  ASSERT_TRUE(agent.Warp(*mesh_, {2.f, 5.f, 60.f}));
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.Velocity(), Vec3(0.f));
  EXPECT_NEAR(agent.Position().x, 2.f, 0.3f);
  // The floor ends at z = 40 and the mesh stops an agent radius short of it, so z = 60 lands near
  // 39.5.
  EXPECT_NEAR(agent.Position().z, 39.5f, 0.3f);
  EXPECT_TRUE(mesh_->IsOnMesh(agent.Position(), 0.05f));
}

// The mesh is rebuilt under a walking agent, so the corners it holds no longer lead anywhere.
TEST_F(NavAgentOnLevel, AnAgentWhoseCornersLeadIntoAWallPlansAfreshOrGivesUpAndSaysSo) {
  struct Case {
    const char* name;
    NavBox added;
    bool arrives;  // else it ends where the fresh path ends, or gives up where it stands
    bool givesUp;
  };
  // Boxes are given as centre and half size. The first wall spans x from 6 to 12 and leaves a way
  // round; the second spans 12 to 20 and closes the gap up to the floor's edge; the crate covers
  // the spot where the agent stands.
  const Case cases[] = {
      {"wall before the gap", navtest::Box({9.f, 1.5f, -4.f}, {3.f, 1.5f, 0.25f}), true, false},
      {"wall across the gap", navtest::Box({16.f, 1.5f, 0.f}, {4.f, 1.5f, 0.25f}), false, false},
      {"crate on the agent", navtest::Box({0.f, 1.f, -10.f}, {4.f, 1.f, 4.f}), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3 goal{0.f, 0.f, 10.f};
    NavAgentMotion agent = AgentAt({0.f, 0.f, -10.f});
    ASSERT_TRUE(agent.SetDestination(*mesh_, goal));
    agent.Step(*mesh_, kDt);
    std::vector<NavBox> obstacles = navtest::Obstacles();
    obstacles.push_back(c.added);
    // A separate mesh keeps the shared one unchanged for the other tests.
    NavMesh changed;
    ASSERT_TRUE(changed.Build({navtest::Floor()}, obstacles, {}).IsOk());
    for (int i = 0; i < kMaxSteps && agent.HasPath(); ++i) agent.Step(changed, kDt);
    EXPECT_FALSE(agent.HasPath()) << "still walking at " << FormatPosition(agent.Position());
    EXPECT_EQ(agent.Velocity(), Vec3(0.f));
    EXPECT_EQ(Horizontal(agent.Position(), goal) < 0.05f, c.arrives);
    // Only the agent buried under the crate reports being blocked; one that walks to the end of a
    // partial path does not.
    EXPECT_EQ(agent.IsBlocked(), c.givesUp);
  }
}

TEST(NavAgentMotion, WithoutAMeshNothingIsPlannedAndNothingMoves) {
  NavMesh empty;
  NavAgentMotion agent;
  EXPECT_FALSE(agent.Warp(empty, {1.f, 0.f, 1.f}));
  EXPECT_FALSE(agent.SetDestination(empty, {5.f, 0.f, 5.f}));
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.PathStatus(), NavPath::Status::Failed);
  agent.Step(empty, kDt);
  // Neither the failed warp nor the step may move the agent from its default position at the
  // origin.
  EXPECT_EQ(agent.Position(), Vec3(0.f));
}

}  // namespace
}  // namespace ss
