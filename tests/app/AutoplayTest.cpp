#include "app/Autoplay.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "game/guards/AiPlayerController.h"
#include "game/level/LevelGenerator.h"
#include "game/scenes/GameScenes.h"
#include "game/state/Global_Variable.h"
#include "tests/support/PlayHarness.h"

namespace ss::test {
namespace {

TEST(Autoplay, StartsAtBootClaimsTheDailyBonusByTappingThenPlays) {
  Log::SetEcho(false);
  const auto game = StartUnattendedGame(7);
  Engine& engine = *game;
  ASSERT_TRUE(engine.LoadScene("BootScene"));
  const auto results = Autoplay(engine).Run(1, 3000, nullptr);
  Log::SetEcho(true);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].won);
  // One bonus and one win: the bot claimed once, although the panel stays up for 3.3 s.
  EXPECT_EQ(Global_Variable::Total_Coins(), 100 + 20);
  // A first run stores this key even without a claim, so it is the coin total above that shows the
  // bonus was paid.
  EXPECT_TRUE(Prefs::HasKey("LastTime"));
}

TEST(Autoplay, WinsEveryShippedLevelFromAFreshStoreWithinFiveAttempts) {
  Log::SetEcho(false);
  const auto game = StartUnattendedGame(2026);
  Engine& engine = *game;
  ASSERT_TRUE(engine.LoadScene("BootScene"));
  std::ostringstream lines;
  const auto results = Autoplay(engine).Run(30, 3600 * 50, &lines);
  Log::SetEcho(true);
  // Printed before the assertions, so the bot's account of the run is there even when one of them
  // fails.
  std::cout << lines.str();
  ASSERT_EQ(results.size(), 30u);
  // One result per level, in order: index 0 is level 1 and index 29 is level 30.
  for (size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].level, static_cast<int>(i) + 1);
    EXPECT_TRUE(results[i].won);
    EXPECT_LE(results[i].attempts, 5) << "level " << results[i].level;
  }
  EXPECT_NE(lines.str().find("level 30: 8 guards, won"), std::string::npos);
}

// Levels above 30 where the bot once needed a sixth attempt: each seed plays from a fresh store at its
// starting level up to the last listed level, so every level meets the layouts and guards it met then.
TEST(Autoplay, WinsTheAlertLevelsAboveThirtyWithinFiveAttempts) {
  struct Case {
    uint64_t seed;
    int from;
    std::vector<int> levels;
  };
  const Case cases[] = {{4, 500, {504, 505}}, {9, 31, {51}}, {29, 500, {512}}};
  Log::SetEcho(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed << " from level " << c.from);
    const auto game = StartUnattendedGame(c.seed);
    Prefs::SetInt("CurrentLevel", c.from);
    ASSERT_TRUE(game->LoadScene("BootScene"));
    std::ostringstream lines;
    const auto results = Autoplay(*game).Run(c.levels.back(), 3600 * 50, &lines);
    ASSERT_EQ(results.size(), static_cast<size_t>(c.levels.back() - c.from + 1)) << lines.str();
    for (const int level : c.levels) {
      const auto& r = results[level - c.from];
      EXPECT_EQ(r.level, level);
      EXPECT_TRUE(r.won) << lines.str();
      EXPECT_LE(r.attempts, 5) << "level " << level << "\n" << lines.str();
    }
  }
  Log::SetEcho(true);
}

TEST(Autoplay, AGuardItCannotTakeMakesItChangeItsPlanAndTakeTheOthers) {
  PlayHarness h(5);
  h.StartLevel(7);
  ASSERT_TRUE(h.WaitForPlay());
  auto& guards = LevelGenerator::Instance->AiPlayers;
  ASSERT_EQ(guards.size(), 3u);
  // The nearest guard stands still outside the wall beside the start, facing away, and a touch
  // would not take it anyway.
  const LevelGenerator& g = *LevelGenerator::Instance;
  GameObject& stuck = *guards[0];
  for (Collider* c : stuck.GetComponents<Collider>()) c->SetTag("Untagged");
  stuck.GetComponent<AiPlayerController>()->SetEnabled(false);
  // With the controller and the agent both disabled, neither can walk the guard away from the spot
  // it is given next.
  stuck.GetComponent<NavMeshAgent>()->SetEnabled(false);
  stuck.transform().SetPosition({g.boundary_right + 2.5f, 0.f, 4.f});
  stuck.transform().SetRotation(Euler(0.f, 90.f, 0.f));
  // `guards` is the generator's live list, so guards[0] may name another guard after a removal.
  // This Ref stays with the chosen one and tests false if it is destroyed.
  const Ref<GameObject> untakeable(stuck);
  Autoplay(h.engine()).Run(7, 240 * 50, nullptr);
  ASSERT_TRUE(untakeable);
  ASSERT_FALSE(untakeable->GetComponent<AiPlayerController>()->_isDie);
  // Of three guards the bot can take two, which leaves one.
  EXPECT_EQ(guards.size(), 1u) << "the bot went on to the guards it can take";
}

}  // namespace
}  // namespace ss::test
