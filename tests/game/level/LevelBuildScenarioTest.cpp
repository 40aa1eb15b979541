/*
 * Builds level 7 once and compares the guards in the scene with the guard set saved in the
 * preferences, which a retry of the level reads back.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "game/flow/GameController.h"
#include "game/level/LayoutReader.h"
#include "game/level/LevelGenerator.h"
#include "tests/support/PlayHarness.h"

namespace ss::test {
namespace {

std::vector<std::string> GuardNames() {
  std::vector<std::string> names;
  for (const auto& g : LevelGenerator::Instance->AiPlayers) names.push_back(g->name());
  return names;
}

TEST(LevelBuild, LevelSevenPlacesThreeGuardsAndSavesTheirSet) {
  PlayHarness h;
  h.StartLevel(7);
  ASSERT_TRUE(h.WaitForPlay());
  EXPECT_EQ(GuardNames(), (std::vector<std::string>{"AiPlayer1", "AiPlayer2", "AiPlayer3"}));
  // The two numbers add up to the guard count.
  EXPECT_EQ(Prefs::GetString("Total_AiPlayer"), "3 0");
  for (int i = 1; i <= 3; ++i) {
    // A saved placement is a position followed by three angles, and only the middle angle, the
    // heading, may differ from 0.
    const auto tokens = LayoutReader::Tokens(Prefs::GetString("Aiplayer_Transform_" + std::to_string(i)));
    ASSERT_EQ(tokens.size(), 6u);
    for (const auto& t : tokens) EXPECT_TRUE(LayoutReader::ParseFloat(t)) << t;
    const float z = *LayoutReader::ParseFloat(tokens[2]);
    // Guards start at least 20 units up from the arena's lower edge.
    EXPECT_GE(z, LevelGenerator::Instance->boundary_down + 20.f);
    EXPECT_EQ(tokens[3], "0");
    EXPECT_EQ(tokens[5], "0");
  }
}

}  // namespace
}  // namespace ss::test
