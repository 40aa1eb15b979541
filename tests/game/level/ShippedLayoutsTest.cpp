#include <gtest/gtest.h>

#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/platform/TextResources.h"
#include "game/level/LayoutCheck.h"
#include "game/level/LayoutReader.h"
#include "game/level/LevelGenerator.h"
#include "tests/support/PlayHarness.h"

namespace ss::test {
namespace {

class ShippedLayout : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLayout, NamesResolveMarkersExistAndTheGuardBandIsReachableFromTheStart) {
  const int level = GetParam();
  PlayHarness h;
  h.StartLevel(level);
  ASSERT_TRUE(h.WaitForPlay());
  const LevelGenerator& g = *LevelGenerator::Instance;

  const auto text = TextResources::Load("Level_" + std::to_string(level));
  ASSERT_TRUE(text);
  for (const std::string& line : LayoutReader::ObjectLines(LayoutReader::TrimEnd(*text))) {
    WarningBudget warnings("test", "bad lines");
    const auto entry = LayoutReader::ParseLine(line, warnings);
    ASSERT_TRUE(entry) << line;
    const bool known = std::any_of(g.All_Objs.begin(), g.All_Objs.end(),
                                   [&](const auto& t) { return t->name == entry->name; });
    EXPECT_TRUE(known) << "unknown template in: " << line;
  }
  const auto fault = LayoutCheck::Fault(*text, [&](const std::string& name) {
    return std::any_of(g.All_Objs.begin(), g.All_Objs.end(), [&](const auto& t) { return t->name == name; });
  });
  EXPECT_FALSE(fault) << "levels above 30 would refuse it: it " << fault.value_or("");
  for (const char* marker :
       {"Level/boundary_left", "Level/boundary_right", "Level/boundary_down", "Level/boundary_top"})
    EXPECT_NE(h.Find(marker), nullptr) << marker;
  EXPECT_LT(g.boundary_left, 0.f);
  EXPECT_GT(g.boundary_right, 0.f);
  EXPECT_GT(g.boundary_top, g.boundary_down + 20.f);

  const NavMesh& mesh = NavSystem::Mesh();
  const Vec3 start{0.f, 0.f, 2.f};
  ASSERT_TRUE(mesh.IsOnMesh(start, 0.3f)) << "the player's start is off the mesh";
  int onMesh = 0, reached = 0;
  for (float z = g.boundary_down + 20.f; z <= g.boundary_top; z += 2.f)
    for (float x = g.boundary_left + 1.f; x <= g.boundary_right - 1.f; x += 2.f) {
      const Vec3 p{x, 0.f, z};
      if (!mesh.IsOnMesh(p, 0.1f)) continue;
      ++onMesh;
      if (mesh.HasCompletePath(start, p))
        ++reached;
      else
        ADD_FAILURE() << "level " << level << ": (" << x << ", " << z << ") is floor the start cannot reach";
    }
  EXPECT_GT(onMesh, 20);
  EXPECT_EQ(reached, onMesh);
}

float PathLength(const NavPath& path) {
  float length = 0.f;
  for (size_t i = 1; i < path.corners.size(); ++i) length += Distance(path.corners[i - 1], path.corners[i]);
  return length;
}

// The level's mesh sampled as the game asks it: which floor points are on it, and the paths from the
// player's start to points well inside the floor.
struct MeshSample {
  std::vector<bool> onMesh, nearMesh;  // per point of a fine grid: on it, within kOutlineSlack of it
  std::vector<bool> inside;            // per target: on it with half a unit of floor all round
  std::vector<NavPath> paths;          // per target
};

// How far the outline may move when tiles change how it is simplified: edgeMaxError plus a cell.
constexpr float kOutlineSlack = 0.7f;

MeshSample Sample(const LevelGenerator& g) {
  const NavMesh& mesh = NavSystem::Mesh();
  MeshSample s;
  for (float z = g.boundary_down; z <= g.boundary_top; z += 0.15f)
    for (float x = g.boundary_left; x <= g.boundary_right; x += 0.15f) {
      s.onMesh.push_back(mesh.IsOnMesh({x, 0.f, z}, 0.f));
      s.nearMesh.push_back(mesh.IsOnMesh({x, 0.f, z}, kOutlineSlack));
    }
  for (float z = g.boundary_down + 1.f; z <= g.boundary_top; z += 3.f)
    for (float x = g.boundary_left + 1.f; x <= g.boundary_right; x += 3.f) {
      const Vec3 p{x, 0.f, z};
      bool inside = true;
      for (const Vec3 d : {Vec3(0.f), Vec3(0.5f, 0.f, 0.f), Vec3(-0.5f, 0.f, 0.f), Vec3(0.f, 0.f, 0.5f),
                           Vec3(0.f, 0.f, -0.5f)})
        inside = inside && mesh.IsOnMesh(p + d, 0.f);
      s.inside.push_back(inside);
      s.paths.push_back(mesh.FindPath({0.f, 0.f, 2.f}, p));
    }
  return s;
}

// The play scene builds its mesh in tiles. Against one tile over the whole level it must cover the same
// floor (up to how the outline is simplified), reach the same places, and route no worse on average:
// breaking up the long polygons of one tile lets the search choose shorter corridors.
TEST_P(ShippedLayout, TheTiledMeshCoversAndRoutesAsOneTileDoes) {
  const int level = GetParam();
  PlayHarness h;
  h.StartLevel(level);
  ASSERT_TRUE(h.WaitForPlay());
  NavMeshSurface& surface = *LevelGenerator::Instance->surface;
  ASSERT_GT(surface.settings.tileSize, 0);
  const MeshSample tiled = Sample(*LevelGenerator::Instance);
  const NavBuildSettings shipped = surface.settings;
  surface.settings.tileSize = 0;
  ASSERT_TRUE(surface.BuildNavMesh());
  surface.settings = shipped;
  const MeshSample whole = Sample(*LevelGenerator::Instance);

  int floor = 0, moved = 0, far = 0;
  for (size_t i = 0; i < whole.onMesh.size(); ++i) {
    floor += whole.onMesh[i];
    moved += whole.onMesh[i] != tiled.onMesh[i];
    far += (whole.onMesh[i] && !tiled.nearMesh[i]) || (tiled.onMesh[i] && !whole.nearMesh[i]);
  }
  EXPECT_EQ(far, 0) << "grid points on one mesh and far off the other";
  EXPECT_LT(moved, floor / 10) << "of " << floor << " floor points, " << moved << " moved";

  double ratioSum = 0.0;
  int compared = 0;
  for (size_t i = 0; i < whole.paths.size(); ++i) {
    if (!whole.inside[i] || !tiled.inside[i]) continue;
    const bool reached = whole.paths[i].status == NavPath::Status::Complete;
    ASSERT_EQ(tiled.paths[i].status == NavPath::Status::Complete, reached) << "target " << i;
    const float length = PathLength(whole.paths[i]);
    if (!reached || length < 1.f) continue;
    const float ratio = PathLength(tiled.paths[i]) / length;
    EXPECT_LT(ratio, 1.3f) << "target " << i << ": the tiled path is much longer";
    ratioSum += ratio;
    ++compared;
  }
  ASSERT_GT(compared, 20);
  EXPECT_LE(ratioSum / compared, 1.02) << "tiled paths are longer on average";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLayout, ::testing::Range(1, 31));

}  // namespace
}  // namespace ss::test
