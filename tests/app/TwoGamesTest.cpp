#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "app/Autoplay.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Config.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Report.h"
#include "game/scenes/GameScenes.h"

namespace ss::test {
namespace {

struct Game {
  std::string levels;              // the bot's line per level
  nlohmann::json report;           // without its log
  std::multiset<std::string> log;  // the stand-in banner's worker may log at any frame
};

// The bot plays a fresh game from level 31; the taps it makes follow from what it sees, so two games
// with the same seed see and tap alike only if nothing of an earlier game is left.
Game Play(uint64_t seed) {
  // The calendar (bonus, reminders) runs with game time from a fixed moment, as in a bug report's replay.
  Config::Main().Set("clockStart", "2026-12-24 10:00:00");
  const auto engine = StartUnattendedGame(seed);
  Prefs::SetInt("CurrentLevel", 31);
  EXPECT_TRUE(engine->LoadScene("BootScene"));
  std::ostringstream lines;
  Autoplay(*engine).Run(42, 3600 * 50, &lines);
  nlohmann::json report = BuildReport(SceneManager::Active());
  std::multiset<std::string> log(report["log"].begin(), report["log"].end());
  report.erase("log");
  Config::Main().Set("clockStart", "");
  return {lines.str(), report, log};
}

TEST(TwoGames, TheSameSeedPlaysAlikeAfterAnotherGameInTheSameProcess) {
  Log::SetEcho(false);
  const Game alone = Play(8);
  Play(7);
  const Game after = Play(8);
  Log::SetEcho(true);
  ASSERT_NE(alone.levels.find("level 42:"), std::string::npos) << alone.levels;
  EXPECT_EQ(after.levels, alone.levels);
  EXPECT_EQ(after.report, alone.report)
      << nlohmann::json::diff(alone.report, after.report).dump().substr(0, 2000);
  EXPECT_EQ(after.log, alone.log);
}

}  // namespace
}  // namespace ss::test
