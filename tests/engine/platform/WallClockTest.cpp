/*
 * Checks the conversion between epoch seconds and local time text, and the replaceable clock. The
 * C library takes up a changed TZ in tzset, so a test that sets TZ calls it right after. The guard
 * restores TZ when the test body ends, and the tzset in TearDown then picks the old zone up again.
 */
#include "engine/platform/WallClock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "tests/engine/platform/PlatformTestUtil.h"

namespace ss {
namespace {

class WallClockTest : public ::testing::Test {
 protected:
  void SetUp() override { tzset(); }
  void TearDown() override {
    WallClock::SetSource(nullptr);
    tzset();
  }
};

TEST_F(WallClockTest, LocalTextRoundTripsInEveryZone) {
  // POSIX zone strings count hours west of UTC as positive: CET-1 is one hour ahead of UTC and
  // NPT-5:45 is 5 h 45 min ahead.
  for (const char* zone : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0", "NPT-5:45"}) {
    test::ScopedEnv tz("TZ", zone);
    tzset();
    // New year, a leap day, both sides of the summer-time changes, far ahead.
    for (int64_t moment : {1798761600LL, 1709164800LL, 1774746000LL, 1792893600LL, 4102444799LL}) {
      // In the CET zone 1792893600 reads 03:00, just past the hour that occurs twice; a text from
      // within that hour could mean two moments.
      const std::string text = WallClock::FormatLocal(moment);
      EXPECT_EQ(text.size(), 19u) << text;
      EXPECT_EQ(WallClock::ParseLocal(text), moment) << zone << " " << text;
    }
  }
}

TEST_F(WallClockTest, FormatsLocalTimeAsYearMonthDayAndClock) {
  test::ScopedEnv tz("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
  tzset();
  // 16:00 UTC plus one hour in winter; the next one is 10:00:05 UTC plus two hours in summer.
  EXPECT_EQ(WallClock::FormatLocal(1798128000), "2026-12-24 17:00:00");
  EXPECT_EQ(WallClock::FormatLocal(1782900005), "2026-07-01 12:00:05");
}

TEST_F(WallClockTest, AnyOtherFormOrAnImpossibleDateDoesNotParse) {
  // mktime would turn 2026-02-30 into 2 March without complaint, so converting a date does not
  // prove that it exists.
  for (const char* text :
       {"", "yesterday", "2026-12-24", "2026-12-24 10:00", "2026-12-24T10:00:00", "2026/12/24 10:00:00",
        "2026-12-24 10:00:00Z", " 2026-12-24 10:00:00", "2026-13-01 10:00:00", "2026-02-30 10:00:00",
        "2026-12-24 24:00:00", "2026-12-24 10:60:00", "2026-12-24 10:00:61", "+026-12-24 10:00:00",
        "2026-1a-24 10:00:00"})
    EXPECT_FALSE(WallClock::ParseLocal(text).has_value()) << '"' << text << '"';
}

TEST_F(WallClockTest, AFakeSourceReplacesTheSystemClockUntilCleared) {
  WallClock::SetSource([] { return int64_t{1234}; });
  EXPECT_EQ(WallClock::Now(), 1234);
  WallClock::SetSource(nullptr);
  EXPECT_NEAR(static_cast<double>(WallClock::Now()), static_cast<double>(std::time(nullptr)), 2.0);
}

}  // namespace
}  // namespace ss
