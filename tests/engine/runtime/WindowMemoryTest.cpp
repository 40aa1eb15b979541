/*
 * Saves a window placement to the preferences and reads it back, then plants bad values under the
 * same keys to see them replaced. The fixture swaps in an in-memory store for each test, so the
 * tests neither see nor change stored preferences.
 */
#include "engine/runtime/WindowMemory.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"

namespace ss::test {
namespace {

class WindowMemory : public ::testing::Test {
 protected:
  // Install returns the store it replaces; it is held here and moved back in TearDown.
  void SetUp() override { saved_ = Prefs::Install(PrefStore::OpenInMemory()); }
  void TearDown() override { Prefs::Install(std::move(saved_)); }
  std::unique_ptr<PrefStore> saved_;
};

TEST_F(WindowMemory, ThePlaceSizeAndFullscreenOfTheLastRunComeBack) {
  // The store is empty, so the size passed in is the fallback and no position is set.
  const WindowPlacement first = WindowPlacement::Remembered({540, 960});
  EXPECT_FALSE(first.position) << "centred the first time";
  EXPECT_EQ(first.size, glm::ivec2(540, 960));
  EXPECT_FALSE(first.fullscreen);

  WindowPlacement moved;
  moved.position = glm::ivec2(-1200, 40);  // a monitor left of the main one
  moved.size = {720, 1280};
  moved.fullscreen = true;
  moved.Remember();
  const WindowPlacement back = WindowPlacement::Remembered({540, 960});
  ASSERT_TRUE(back.position);
  EXPECT_EQ(*back.position, glm::ivec2(-1200, 40));
  EXPECT_EQ(back.size, glm::ivec2(720, 1280));
  EXPECT_TRUE(back.fullscreen);
}

TEST_F(WindowMemory, DamagedSavedValuesFallBackWithALogLine) {
  struct Case {
    int width, height, x, y;
    bool sizeKept, placeKept;
  } cases[] = {
      {100, 960, 10, 10, false, true},
      {540, 9000, 10, 10, false, true},
      {540, 960, 1 << 20, 10, true, false},
      {600, 900, -50, -20, true, true},
  };
  // Size and place are judged apart. A width of 100 drops the good height of 960 with it but keeps
  // the place, and x = 1048576 drops only the place. Negative coordinates are valid.
  for (const Case& c : cases) {
    Prefs::SetInt("WindowWidth", c.width);
    Prefs::SetInt("WindowHeight", c.height);
    Prefs::SetInt("WindowX", c.x);
    Prefs::SetInt("WindowY", c.y);
    // Cleared for each case, so a line logged for one does not count for the next.
    Log::Clear();
    const WindowPlacement p = WindowPlacement::Remembered({540, 960});
    EXPECT_EQ(p.size, c.sizeKept ? glm::ivec2(c.width, c.height) : glm::ivec2(540, 960)) << c.width;
    EXPECT_EQ(p.position.has_value(), c.placeKept) << c.x;
    EXPECT_EQ(Log::Lines().empty(), c.sizeKept && c.placeKept) << "a dropped value is reported";
  }
}

}  // namespace
}  // namespace ss::test
