/*
 * Checks how a layout's title line picks the level's look, first on made-up titles and then on the
 * shipped layouts.
 */
#include <gtest/gtest.h>

#include "engine/platform/TextResources.h"
#include "game/level/LevelTheme.h"
#include "tests/support/PlayHarness.h"

namespace ss::test {
namespace {

TEST(LevelTheme, TheFirstPlaceNamedOnTheTitleLineChoosesTheLook) {
  // With "offices, docks" the first place wins. Some places share a look: stockroom gives the
  // warehouse and compound the courtyard. An empty layout also gets the courtyard.
  struct Case {
    const char* layout;
    const char* theme;
  } cases[] = {
      {"Level 3 - Crate Rows (warehouse): name x y z\nground 0 0 0", "warehouse"},
      {"Level 16 - Harbour Master (offices, docks): name", "offices"},
      {"Level 8 - Stockroom (stockroom): name", "warehouse"},
      {"Level 9 - Outbuildings (compound): name", "courtyard"},
      {"Level 7 - Hedge Maze (maze): name\n(docks)", "maze"},
      {"Level 1 - Tutorial: Training Yard: name\nWall (docks)", "courtyard"},  // only the title counts
      {"", "courtyard"},
  };
  for (const Case& c : cases) EXPECT_EQ(LevelTheme::ForLayout(c.layout).name, c.theme) << c.layout;
}

TEST(LevelTheme, EveryShippedLevelFromThreeOnNamesAKnownPlace) {
  PlayHarness h;  // the shipped assets
  for (int level = 3; level <= 30; ++level) {
    const auto text = TextResources::Load("Level_" + std::to_string(level));
    ASSERT_TRUE(text);
    // With no line break, find returns npos and the whole text is taken as the title.
    const std::string title = text->substr(0, text->find('\n'));
    const std::string theme = LevelTheme::ForLayout(*text).name;
    // A title naming a place the themes do not know falls back to the courtyard; only "compound" may.
    if (theme == "courtyard") {
      // Only the courtyard needs this check, since any other look means that a place was
      // recognised.
      EXPECT_TRUE(title.find("(courtyard") != std::string::npos ||
                  title.find("(compound") != std::string::npos)
          << title;
    }
  }
}

}  // namespace
}  // namespace ss::test
