#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/nav/NavTileBuilder.h"
#include "tests/engine/nav/NavTestLevel.h"

namespace ss {
namespace {

using navtest::Box;
using navtest::Horizontal;

NavBuildSettings Tiled(int threads) {
  NavBuildSettings s;
  s.tileSize = 40;
  s.buildThreads = threads;
  return s;
}

struct Layout {
  const char* name;
  NavBuildSettings settings;
};

// Every query on the test level, with one tile and with tiles that cut through the wall, room and crate.
class NavMeshLevel : public ::testing::TestWithParam<Layout> {
 protected:
  void SetUp() override { ASSERT_TRUE(navtest::BuildLevel(mesh_, GetParam().settings).IsOk()); }
  NavMesh mesh_;
};

// Where the segment a-b crosses z = 0, or nothing when it does not.
std::optional<float> CrossingX(Vec3 a, Vec3 b) {
  if ((a.z < 0.f) == (b.z < 0.f) || a.z == b.z) return std::nullopt;
  return a.x + (b.x - a.x) * (0.f - a.z) / (b.z - a.z);
}

TEST_P(NavMeshLevel, PathAroundTheWallGoesThroughTheGap) {
  const Vec3 from{0.f, 0.f, -10.f}, to{0.f, 0.f, 10.f};
  const NavPath path = mesh_.FindPath(from, to);
  ASSERT_EQ(path.status, NavPath::Status::Complete);
  ASSERT_GT(path.corners.size(), 2u);
  EXPECT_LT(Horizontal(path.corners.front(), from), 0.1f);
  EXPECT_LT(Horizontal(path.corners.back(), to), 0.1f);
  int crossings = 0;
  for (size_t i = 1; i < path.corners.size(); ++i) {
    if (auto x = CrossingX(path.corners[i - 1], path.corners[i])) {
      ++crossings;
      EXPECT_GT(*x, navtest::kGapStartX) << "the path crosses the wall at x = " << *x;
    }
  }
  EXPECT_EQ(crossings, 1);
}

struct ReachCase {
  const char* name;
  Vec3 from, to;
  bool complete;
};

TEST_P(NavMeshLevel, CompletePathsExistOnlyToReachablePointsOnTheMesh) {
  const Vec3 start{0.f, 0.f, -10.f};
  const ReachCase cases[] = {
      {"open floor beyond the wall", start, navtest::kOpenPoint, true},
      {"slightly above the floor", start, navtest::kOpenPoint + Vec3(0.f, 0.5f, 0.f), true},
      {"inside the closed room", start, navtest::kInsideRoom, false},
      {"inside the crate", start, navtest::kInsideCrate, false},
      {"beyond the arena", start, {0.f, 0.f, 60.f}, false},
      {"inside the wall", start, {0.f, 0.f, 0.f}, false},
      {"within the closed room", navtest::kInsideRoom, navtest::kInsideRoom + Vec3(1.5f, 0.f, 1.5f), true},
  };
  for (const ReachCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mesh_.HasCompletePath(c.from, c.to), c.complete);
    const NavPath path = mesh_.FindPath(c.from, c.to);
    EXPECT_EQ(path.status, c.complete ? NavPath::Status::Complete : NavPath::Status::Partial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_TRUE(mesh_.IsOnMesh(path.corners.back(), 0.05f));
    // Agents take this as their destination, reached or not.
    const auto nearest = mesh_.NearestPointAnywhere(c.to);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(path.goal, *nearest);
  }
}

TEST_P(NavMeshLevel, PartialPathToTheClosedRoomEndsOutsideIt) {
  const NavPath path = mesh_.FindPath({0.f, 0.f, -10.f}, navtest::kInsideRoom);
  ASSERT_EQ(path.status, NavPath::Status::Partial);
  const Vec3 end = path.corners.back() - navtest::kInsideRoom;
  EXPECT_GT(std::max(std::abs(end.x), std::abs(end.z)), 3.2f) << "the path entered the closed room";
  // The nearest reachable points hug the room's outer walls.
  EXPECT_LT(std::max(std::abs(end.x), std::abs(end.z)), 4.5f);
}

TEST_P(NavMeshLevel, PointsOffTheMeshMapToTheirNearestMeshPoint) {
  // Inside the crate the nearest mesh point is just outside its eroded border.
  const auto fromCrate = mesh_.NearestPointAnywhere(navtest::kInsideCrate);
  ASSERT_TRUE(fromCrate.has_value());
  const Vec3 d = *fromCrate - navtest::kInsideCrate;
  const float outside = std::max(std::abs(d.x), std::abs(d.z));
  EXPECT_GT(outside, 2.3f);
  EXPECT_LT(outside, 3.f);
  EXPECT_TRUE(mesh_.IsOnMesh(*fromCrate, 0.05f));

  // Beyond the arena's far edge the nearest point is on the edge, eroded by the agent radius.
  const Vec3 beyond{3.f, 0.f, 60.f};
  EXPECT_FALSE(mesh_.NearestPoint(beyond).has_value());
  const auto fromBeyond = mesh_.NearestPointAnywhere(beyond);
  ASSERT_TRUE(fromBeyond.has_value());
  EXPECT_NEAR(fromBeyond->x, 3.f, 0.3f);
  EXPECT_NEAR(fromBeyond->z, 39.5f, 0.3f);

  // A point above open floor drops onto it.
  const auto above = mesh_.NearestPoint(navtest::kOpenPoint + Vec3(0.f, 1.f, 0.f));
  ASSERT_TRUE(above.has_value());
  EXPECT_LT(Distance(*above, navtest::kOpenPoint), 0.15f);
}

// Saved or computed points can be anything; every query answers at once and stays on the mesh.
TEST_P(NavMeshLevel, HostilePointsGetBoundedAnswers) {
  constexpr float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Vec3 p;
    bool finite;
    Vec2 nearestXz;  // where NearestPointAnywhere lands, for finite points
  };
  const Case cases[] = {
      {{1e7f, 0.f, 1e7f}, true, {19.5f, 39.5f}},
      {{-1e38f, 0.f, -1e38f}, true, {-19.5f, -39.5f}},
      {{1e38f, -1e38f, 0.f}, true, {19.5f, 0.f}},
      {{0.f, 3e38f, 25.f}, true, {0.f, 25.f}},
      {{nan, 0.f, 0.f}, false, {}},
      {{0.f, 0.f, inf}, false, {}},
      {{-inf, nan, inf}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y << ", " << c.p.z);
    const auto nearest = mesh_.NearestPointAnywhere(c.p);
    ASSERT_EQ(nearest.has_value(), c.finite);
    if (c.finite) {
      EXPECT_TRUE(mesh_.IsOnMesh(*nearest, 0.05f));
      EXPECT_NEAR(nearest->x, c.nearestXz.x, 1.f);
      EXPECT_NEAR(nearest->z, c.nearestXz.y, 1.f);
    }
    EXPECT_FALSE(mesh_.NearestPoint(c.p).has_value());
    EXPECT_EQ(mesh_.NearestPoint(c.p, Vec3(std::numeric_limits<float>::max())).has_value(), c.finite);
    EXPECT_FALSE(mesh_.IsOnMesh(c.p, 1.f));
    EXPECT_FALSE(mesh_.HasCompletePath(navtest::kOpenPoint, c.p));
    EXPECT_EQ(mesh_.FindPath(c.p, navtest::kOpenPoint).status, NavPath::Status::Failed);
    const NavPath towards = mesh_.FindPath(navtest::kOpenPoint, c.p);
    EXPECT_EQ(towards.status, c.finite ? NavPath::Status::Partial : NavPath::Status::Failed);
    const Vec3 moved = mesh_.MoveAlongSurface(navtest::kOpenPoint, c.p);
    EXPECT_TRUE(mesh_.IsOnMesh(moved, 0.05f));
  }
  // A huge box round a point on the mesh still finds that point; a box that is not a number finds nothing.
  const auto found = mesh_.NearestPoint(navtest::kOpenPoint, Vec3(1e38f));
  ASSERT_TRUE(found.has_value());
  EXPECT_LT(Distance(*found, navtest::kOpenPoint), 0.15f);
  EXPECT_FALSE(mesh_.NearestPoint(navtest::kOpenPoint, Vec3(std::numeric_limits<float>::quiet_NaN())));
}

TEST_P(NavMeshLevel, IsOnMeshHonoursHorizontalAndVerticalTolerance) {
  EXPECT_TRUE(mesh_.IsOnMesh(navtest::kOpenPoint, 0.1f));
  EXPECT_TRUE(mesh_.IsOnMesh(navtest::kOpenPoint + Vec3(0.f, 0.8f, 0.f), 0.1f));
  EXPECT_FALSE(mesh_.IsOnMesh(navtest::kOpenPoint + Vec3(0.f, 3.f, 0.f), 0.1f));
  // The floor's edge is eroded by at least the agent radius: 0.2 short of it is off the mesh, unless the
  // tolerance covers the erosion.
  EXPECT_FALSE(mesh_.IsOnMesh({0.f, 0.f, 39.8f}, 0.1f));
  EXPECT_TRUE(mesh_.IsOnMesh({0.f, 0.f, 39.8f}, 1.f));
}

TEST_P(NavMeshLevel, MoveAlongSurfaceSlidesAlongTheWallInsteadOfCrossingIt) {
  NavPolyRef ref = 0;
  const Vec3 from{0.f, 0.f, -2.f};
  const Vec3 reached = mesh_.MoveAlongSurface(from, {1.f, 0.f, 2.f}, ref);
  EXPECT_NE(ref, 0u);
  EXPECT_LT(reached.z, -0.5f);
  EXPECT_GT(reached.z, -1.3f) << "stops at the eroded wall edge, not short of it";
  EXPECT_GT(reached.x, 0.f) << "the sideways part of the move is kept";
  EXPECT_NEAR(reached.y, 0.f, 0.15f) << "heights lie within a cell height of the floor";
  // A stale or foreign polygon id is replaced, not trusted.
  NavPolyRef stale = 12345;
  const Vec3 again = mesh_.MoveAlongSurface(from, {0.f, 0.f, -3.f}, stale);
  EXPECT_LT(Horizontal(again, {0.f, 0.f, -3.f}), 0.05f);
  EXPECT_NE(stale, 12345u);
  EXPECT_LT(Distance(mesh_.MoveAlongSurface(from, {0.f, 0.f, -3.f}), again), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Layouts, NavMeshLevel,
                         ::testing::Values(Layout{"OneTile", {}}, Layout{"Tiles", Tiled(4)}),
                         [](const ::testing::TestParamInfo<Layout>& info) { return info.param.name; });

// Everything a caller can see of a mesh, over a grid: nearest points and paths between grid points.
struct Answers {
  int polys = 0;
  std::vector<std::optional<Vec3>> nearest;
  std::vector<std::vector<Vec3>> paths;
  bool operator==(const Answers&) const = default;
};

Answers Ask(const NavMesh& mesh) {
  Answers a;
  a.polys = mesh.PolyCount();
  std::vector<Vec3> points;
  for (float z = -39.f; z < 40.f; z += 3.7f)
    for (float x = -19.f; x < 20.f; x += 2.9f) points.push_back({x, 0.f, z});
  for (const Vec3& p : points) a.nearest.push_back(mesh.NearestPointAnywhere(p));
  for (size_t i = 0; i + 7 < points.size(); i += 5)
    a.paths.push_back(mesh.FindPath(points[i], points[i + 7]).corners);
  return a;
}

// Tiles are built on any number of threads in any order; the mesh, its polygon ids and so every
// answer must not depend on that.
TEST(NavMesh, TiledBuildsGiveTheSameMeshOnAnyThreadCountAndEveryRun) {
  NavMesh serial;
  ASSERT_TRUE(navtest::BuildLevel(serial, Tiled(1)).IsOk());
  const Answers expected = Ask(serial);
  EXPECT_GT(expected.polys, 20);
  for (const int threads : {2, 8, 0, 8}) {
    SCOPED_TRACE(threads);
    NavMesh parallel;
    ASSERT_TRUE(navtest::BuildLevel(parallel, Tiled(threads)).IsOk());
    EXPECT_TRUE(Ask(parallel) == expected);
  }
}

// The automatic count follows the cores the process may use, so a pinned process starts no threads it
// cannot run; no setting starts more threads than there are tiles.
TEST(NavMesh, BuildThreadsFollowTheAllowedCoresAndNeverExceedTheTiles) {
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE && cpus.size() < 3; ++c)
    if (CPU_ISSET(c, &saved)) cpus.push_back(c);
  const int cores = static_cast<int>(cpus.size());
  const auto pinTo = [&](int n) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int i = 0; i < n; ++i) CPU_SET(cpus[i], &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
  };
  struct Case {
    int pinned, setting, tiles, expected;
  };
  const Case cases[] = {
      {1, 0, 12, 1}, {cores, 0, 12, cores}, {cores, 0, 1, 1}, {1, 6, 12, 6},
      {1, 6, 4, 4},  {1, -3, 12, 1},        {1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pinned to " << c.pinned << ", setting " << c.setting << ", "
                                    << c.tiles << " tiles");
    ASSERT_TRUE(pinTo(c.pinned));
    EXPECT_EQ(NavBuildThreadCount(c.setting, c.tiles), c.expected);
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
}

// A crate whose eroded side lies on a tile edge: the two tiles outline its corners a cell apart, so the
// edge is linked to the other tile over part of its length only. Slides along that edge must still reach
// every target on the mesh, as agents walking a path that hugs the crate do.
TEST(NavMesh, SlidesAlongATileEdgeThatIsACrateSideReachTheirTargets) {
  NavBuildSettings tiled;
  tiled.tileSize = 40;  // the floor starts at x = -20 and cells are 0.3 wide: a tile edge at x = -8
  for (const float halfDepth : {1.f, 2.5f}) {
    SCOPED_TRACE(halfDepth);
    // Erosion by two cells puts the floor's edge on x = -8.
    const NavBox crate = Box({-5.9f, 1.f, 0.37f}, {1.5f, 1.f, halfDepth});
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build({navtest::Floor()}, {crate}, tiled).IsOk());
    int slides = 0;
    for (float z = -halfDepth - 2.f; z <= halfDepth + 2.f; z += 0.05f)
      for (const float dz : {-0.1f, 0.1f}) {
        const Vec3 from{-8.f, 0.f, z}, to{-8.f, 0.f, z + dz};
        if (!mesh.IsOnMesh(from, 1e-3f) || !mesh.IsOnMesh(to, 1e-3f)) continue;
        ++slides;
        EXPECT_LT(Horizontal(mesh.MoveAlongSurface(from, to), to), 0.01f) << "from z = " << z << " by " << dz;
      }
    EXPECT_GT(slides, 200);
  }
}

// Each tile voxelises only the triangles that touch it, its border included: a crate wholly inside the
// neighbouring tile but within this tile's border must still keep the agent off its clearance here.
TEST(NavMesh, ACrateInTheNextTileKeepsItsClearanceAcrossTheTileEdge) {
  NavBuildSettings tiled;
  tiled.tileSize = 40;  // tiles are 12 units wide: edges at x = -8 and 4, z = -16 and -4, among others
  struct Case {
    const char* side;
    NavBox crate;
    Vec3 probe;  // a quarter unit from the crate, across the tile edge
  };
  const Case cases[] = {
      {"east of x = -8", Box({-7.4f, 1.f, 14.f}, {0.5f, 1.f, 0.5f}), {-8.15f, 0.f, 14.f}},
      {"west of x = -8", Box({-8.6f, 1.f, 14.f}, {0.5f, 1.f, 0.5f}), {-7.85f, 0.f, 14.f}},
      {"north of z = -16", Box({10.f, 1.f, -15.4f}, {0.5f, 1.f, 0.5f}), {10.f, 0.f, -16.15f}},
      {"south of z = -4", Box({10.f, 1.f, -4.6f}, {0.5f, 1.f, 0.5f}), {10.f, 0.f, -3.85f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    NavMesh open, withCrate;
    ASSERT_TRUE(open.Build({navtest::Floor()}, {}, tiled).IsOk());
    ASSERT_TRUE(withCrate.Build({navtest::Floor()}, {c.crate}, tiled).IsOk());
    EXPECT_TRUE(open.IsOnMesh(c.probe, 0.05f));
    EXPECT_FALSE(withCrate.IsOnMesh(c.probe, 0.05f));
  }
}

// The game builds without height samples; the mesh must answer as the sampled one does.
TEST(NavMesh, BuildsWithoutHeightSamplesAndAnswersTheSameQueries) {
  NavBuildSettings plain;
  plain.detailSampleDistance = 0.f;
  NavBuildSettings monotone = plain;
  monotone.regionMethod = NavRegionMethod::Monotone;
  for (const NavBuildSettings& settings : {plain, monotone}) {
    NavMesh mesh;
    ASSERT_TRUE(navtest::BuildLevel(mesh, settings).IsOk());
    const NavPath path = mesh.FindPath({0.f, 0.f, -10.f}, {0.f, 0.f, 10.f});
    ASSERT_EQ(path.status, NavPath::Status::Complete);
    // The mesh lies one voxel above the floor, as the sampled one does.
    for (const Vec3& c : path.corners) EXPECT_NEAR(c.y, settings.cellHeight, 0.02f);
    EXPECT_EQ(mesh.FindPath({0.f, 0.f, 10.f}, navtest::kInsideRoom).status, NavPath::Status::Partial);
    const auto nearest = mesh.NearestPoint(navtest::kOpenPoint + Vec3(0.f, 0.6f, 0.f));
    ASSERT_TRUE(nearest.has_value());
    EXPECT_NEAR(nearest->y, settings.cellHeight, 0.02f);
  }
}

TEST(NavMesh, RebuildReplacesTheOldMesh) {
  NavMesh mesh;
  ASSERT_TRUE(navtest::BuildLevel(mesh).IsOk());
  const Vec3 from{0.f, 0.f, -10.f};
  ASSERT_FALSE(mesh.HasCompletePath(from, navtest::kInsideCrate));

  ASSERT_TRUE(mesh.Build({navtest::Floor()}, {}, {}).IsOk());
  EXPECT_TRUE(mesh.HasCompletePath(from, navtest::kInsideCrate));
  EXPECT_TRUE(mesh.HasCompletePath(from, navtest::kInsideRoom));
  EXPECT_EQ(mesh.FindPath(from, {0.f, 0.f, 10.f}).corners.size(), 2u);

  ASSERT_TRUE(mesh.Build({Box({0.f, -0.5f, 0.f}, {5.f, 0.5f, 5.f})}, {}, {}).IsOk());
  EXPECT_FALSE(mesh.IsOnMesh(from, 0.3f));
  EXPECT_TRUE(mesh.IsOnMesh({0.f, 0.f, 0.f}, 0.3f));
}

// Paths towards goals asked one after another, again and again, and after a rebuild under the same goals,
// end where the path of a mesh built for that one question ends.
TEST(NavMesh, RepeatedGoalsFindTheSamePathsAsFreshQueriesAcrossRebuilds) {
  const Vec3 from{0.f, 0.f, -10.f};
  // It starts and ends with the same goal, so the rebuilt mesh is first asked what the old one was last.
  const Vec3 open{0.f, 0.f, 10.f}, crate = navtest::kInsideCrate;
  const std::vector<Vec3> goals{crate, crate, open, crate, open, open, crate};
  const auto level = [](NavMesh& mesh) { return navtest::BuildLevel(mesh); };
  const auto floor = [](NavMesh& mesh) { return mesh.Build({navtest::Floor()}, {}, {}); };
  const auto freshEnd = [&](const auto& build, Vec3 goal) {
    NavMesh fresh;
    EXPECT_TRUE(build(fresh).IsOk());
    return fresh.FindPath(from, goal).goal;
  };
  NavMesh mesh;
  for (const auto& build : {std::function<NavBuildStatus(NavMesh&)>(level), {floor}}) {
    ASSERT_TRUE(build(mesh).IsOk());
    const Vec3 toCrate = freshEnd(build, crate), toOpen = freshEnd(build, open);
    for (size_t i = 0; i < goals.size(); ++i)
      EXPECT_EQ(mesh.FindPath(from, goals[i]).goal, goals[i] == crate ? toCrate : toOpen) << i;
  }
  EXPECT_NE(freshEnd(level, crate), freshEnd(floor, crate)) << "without the crate its inside is open floor";
}

TEST(NavMesh, RotatedFloorBoxesAreWalkableOnTheirTopWhateverTheirOrientation) {
  struct Case {
    const char* name;
    Quat rotation;
  };
  const Case cases[] = {
      {"yaw 90: the long side runs along x", Euler(0.f, 90.f, 0.f)},
      {"upside down", Euler(0.f, 90.f, 180.f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build({{{0.f, -0.5f, 0.f}, c.rotation, {2.f, 0.5f, 10.f}}}, {}, {}).IsOk());
    EXPECT_TRUE(mesh.IsOnMesh({8.f, 0.f, 0.f}, 0.1f));
    EXPECT_FALSE(mesh.IsOnMesh({0.f, 0.f, 8.f}, 0.1f));
  }
}

TEST(NavMesh, FloorUnderAPlatformIsWalkableOnlyWithHeadroom) {
  struct Case {
    const char* name;
    float platformBottom;
    bool floorBelowWalkable;
  };
  // The agent is 2 units tall; the platform is 1.5 thick, so only its underside limits the headroom.
  const Case cases[] = {{"one unit of headroom", 1.f, false}, {"three units of headroom", 3.f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMesh mesh;
    const NavBox platform = Box({0.f, c.platformBottom + 0.75f, 0.f}, {4.f, 0.75f, 4.f});
    ASSERT_TRUE(mesh.Build({navtest::Floor(), platform}, {}, {}).IsOk());
    EXPECT_EQ(mesh.IsOnMesh({0.f, 0.f, 0.f}, 0.3f), c.floorBelowWalkable);
    EXPECT_TRUE(mesh.IsOnMesh({0.f, c.platformBottom + 1.5f, 0.f}, 0.3f));
  }
}

TEST(NavMesh, BadInputFailsWithAMessageAndLeavesNoMesh) {
  NavBuildSettings zeroCell;
  zeroCell.cellSize = 0.f;
  struct Case {
    const char* name;
    std::vector<NavBox> walkable;
    NavBuildSettings settings;
  };
  const Case cases[] = {
      {"no walkable boxes", {}, {}},
      {"zero cell size", {navtest::Floor()}, zeroCell},
      {"floor narrower than the agent", {Box({0.f, -0.5f, 0.f}, {0.4f, 0.5f, 0.4f})}, {}},
      {"floor steeper than maxSlope", {{{0.f, 0.f, 0.f}, Euler(60.f, 0.f, 0.f), {5.f, 0.5f, 5.f}}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMesh mesh;
    ASSERT_TRUE(navtest::BuildLevel(mesh).IsOk());
    const NavBuildStatus status = mesh.Build(c.walkable, navtest::Obstacles(), c.settings);
    EXPECT_EQ(status.code, NavBuildStatus::Code::Failed);
    EXPECT_FALSE(status.message.empty());
    EXPECT_FALSE(mesh.HasMesh());
    EXPECT_EQ(mesh.PolyCount(), 0);
    EXPECT_FALSE(mesh.NearestPointAnywhere(navtest::kOpenPoint).has_value());
    EXPECT_EQ(mesh.FindPath({0.f, 0.f, -10.f}, navtest::kOpenPoint).status, NavPath::Status::Failed);
    EXPECT_FALSE(mesh.HasCompletePath({0.f, 0.f, -10.f}, navtest::kOpenPoint));
    EXPECT_FALSE(mesh.IsOnMesh(navtest::kOpenPoint, 1.f));
    const Vec3 from{1.f, 2.f, 3.f};
    EXPECT_EQ(mesh.MoveAlongSurface(from, {4.f, 5.f, 6.f}), from);
  }
}

}  // namespace
}  // namespace ss
