#include "app/Autoplay.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "game/scenes/GameScenes.h"

namespace ss::test {
namespace {

TEST(Autoplay, WinsEveryShippedLevelFromAFreshStoreWithinFiveAttempts) {
  Log::SetEcho(false);
  const auto game = StartUnattendedGame(2026);
  Engine& engine = *game;
  ASSERT_TRUE(engine.LoadScene("HomeScene"));
  std::ostringstream lines;
  const auto results = Autoplay(engine).Run(30, 3600 * 50, &lines);
  Log::SetEcho(true);
  std::cout << lines.str();
  ASSERT_EQ(results.size(), 30u);
  for (size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].level, static_cast<int>(i) + 1);
    EXPECT_TRUE(results[i].won);
    EXPECT_LE(results[i].attempts, 5) << "level " << results[i].level;
  }
  EXPECT_NE(lines.str().find("level 30: 8 guards, won"), std::string::npos);
}

}  // namespace
}  // namespace ss::test
