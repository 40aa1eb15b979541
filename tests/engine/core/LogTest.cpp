/*
 * Checks the log's file rotation, its limit on repeated warnings and its quoting of untidy values.
 * Log keeps its echo setting, file and remembered lines in static state shared by the tests, so
 * each test silences the echo and turns it back on. The tests that write a file detach it with an
 * empty path before removing its directory.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/WarningBudget.h"

namespace ss {
namespace {

namespace fs = std::filesystem;

// Reads in binary, so line feeds arrive unchanged; a file that cannot be opened gives an empty
// string.
std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Counts lines, not occurrences: a line holding the text twice adds one.
int LinesContaining(const std::string& needle) {
  int n = 0;
  for (const std::string& line : Log::Lines()) n += line.find(needle) != std::string::npos;
  return n;
}

TEST(LogTest, TheFileRotatesAtItsSizeKeepingOneOlderFile) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("ss_log_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "game.log", old = dir / "game.log.1";
  Log::SetEcho(false);
  Log::SetFile(file, 1000);
  const std::string line(99, 'a');  // 100 bytes with its line feed
  for (int i = 0; i < 9; ++i) Log::Info(line);
  EXPECT_FALSE(fs::exists(old));
  Log::Info("tenth");
  // Nine lines make 900 bytes and "tenth" with its line feed makes 906, so these 100 carry the
  // total past 1000.
  Log::Info(line);
  ASSERT_TRUE(fs::exists(old)) << "rotated once the file reached its size";
  EXPECT_LT(fs::file_size(file), 1000u);
  // Another 2500 bytes force at least two more rotations, which push the file holding "tenth" out.
  for (int i = 0; i < 25; ++i) Log::Info(line);
  // A rotated file may pass the limit by at most the one line that crossed it.
  EXPECT_LE(fs::file_size(old), 1000u + line.size() + 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 2) << "one older file only";
  EXPECT_EQ(Contents(old).find("tenth"), std::string::npos) << "the oldest lines are gone";

  // A file already over the size at start is rotated before anything is added to it.
  Log::SetFile({});
  fs::resize_file(file, 5000);
  Log::SetFile(file, 1000);
  // Checked before any new line is logged: SetFile itself does the rotation.
  EXPECT_EQ(fs::file_size(old), 5000u);
  Log::Info("fresh");
  EXPECT_EQ(Contents(file), "fresh\n");
  Log::SetFile({});
  Log::SetEcho(true);
  fs::remove_all(dir);
}

TEST(LogTest, AWarningBudgetWritesTheFirstOnesAndCountsTheRest) {
  Log::SetEcho(false);
  struct Case {
    int given, limit, written;
    const char* count;  // the "and N more" line, or null when none is due
  };
  // The limit is inclusive: 20 of 20 needs no count line, while 21 gives "and 1 more". A limit of
  // 0 writes no warning and still counts all 3.
  for (const Case c : {Case{5, 20, 5, nullptr}, Case{20, 20, 20, nullptr}, Case{21, 20, 20, "and 1 more"},
                       Case{100000, 20, 20, "and 99980 more"}, Case{3, 0, 0, "and 3 more"}}) {
    SCOPED_TRACE(c.given);
    Log::Clear();
    {
      // The inner block matters: the count line is written when a budget goes out of scope, so the
      // lines are examined after the brace.
      WarningBudget budget("layout of level 40", "skipped lines");
      WarningBudget other("layout of level 40", "unknown names", c.limit);
      for (int i = 0; i < c.given; ++i) other.Warn("bad line " + std::to_string(i));
      budget.Warn("another kind has its own budget");
      // The total includes the warnings that were held back.
      EXPECT_EQ(other.total(), c.given);
    }
    EXPECT_EQ(LinesContaining("layout of level 40: bad line "), c.written);
    EXPECT_EQ(LinesContaining("layout of level 40: another kind"), 1);
    EXPECT_EQ(LinesContaining("more"), c.count ? 1 : 0);
    if (c.count) {
      EXPECT_EQ(LinesContaining("layout of level 40: \u2026 " + std::string(c.count) + " unknown names"), 1);
    }
  }
  Log::SetEcho(true);
}

TEST(LogTest, AQuotedValueKeepsABoundedEscapedPrefixAndItsLength) {
  struct Case {
    std::string value;
    size_t maxBytes;
    std::string quoted;
  };
  const std::string eAcute = "\xC3\xA9";  // two bytes, never cut apart
  for (const Case& c :
       {Case{"2026-12-24 17:05:09", 120, "\"2026-12-24 17:05:09\""}, Case{"", 120, "\"\""},
        Case{"abcdef", 6, "\"abcdef\""}, Case{"abcdefg", 6, "\"abcdef\"\u2026 (7 bytes in all)"},
        Case{"a" + eAcute + "b", 2, "\"a\"\u2026 (4 bytes in all)"},
        Case{"a" + eAcute + "b", 3, "\"a" + eAcute + "\"\u2026 (4 bytes in all)"},
        Case{"x\nwarning: forged", 120, "\"x\\nwarning: forged\""},
        Case{"say \"hi\"\\\t\x7F", 120, "\"say \\\"hi\\\"\\\\\\x09\\x7F\""}}) {
    SCOPED_TRACE(c.quoted);
    EXPECT_EQ(Log::Quote(c.value, c.maxBytes), c.quoted);
  }
}

TEST(LogTest, ATenMegabyteSavedValueInAWarningKeepsTheLogSmall) {
  const fs::path dir = fs::temp_directory_path() / ("ss_log_quote_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "game.log";
  Log::SetEcho(false);
  Log::SetFile(file);
  // 10 shifted left by 20 is 10485760 bytes, the length expected in the message below.
  const std::string saved(10u << 20, '7');
  Log::Warn("saved \"LastTime\" is " + Log::Quote(saved) +
            ", not a local time; treating this as the first run");
  // Detaches the file before its size and contents are read.
  Log::SetFile({});
  Log::SetEcho(true);
  EXPECT_LT(fs::file_size(file), 512u);
  // Also checks that the text after the quoted value survives, so the shortening affects the value
  // and not the whole message.
  EXPECT_NE(
      Contents(file).find(std::string(Log::kQuoteBytes, '7') + "\"\u2026 (10485760 bytes in all), not a"),
      std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "game.log.1")) << "the line did not rotate the log";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ss
