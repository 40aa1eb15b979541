#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLayout, ::testing::Range(1, 31));

}  // namespace
}  // namespace ss::test
