/*
 * Runs small standard programs through RunCommand and checks what it returns: their exit code, or
 * -1 when there is none to report.
 */
#include "engine/platform/CommandRunner.h"

#include <gtest/gtest.h>

namespace ss {
namespace {

TEST(CommandRunner, ReturnsTheExitCodeOrMinusOneWhenTheProgramCannotRun) {
  struct Case {
    std::vector<std::string> argv;
    int expected;
  };
  for (const Case& c :
       {Case{{"true"}, 0}, Case{{"false"}, 1}, Case{{"no-such-program-here"}, -1}, Case{{}, -1}})
    EXPECT_EQ(RunCommand(c.argv), c.expected) << (c.argv.empty() ? "(empty)" : c.argv[0]);
}

TEST(CommandRunner, EachArgumentArrivesWholeWithNoShellInBetween) {
  // test(1) compares its arguments: equal only if quotes, spaces and ';' were passed untouched.
  EXPECT_EQ(RunCommand({"test", "a \"b\"; exit 7 $(x)", "=", "a \"b\"; exit 7 $(x)"}), 0);
  // Shows that `test` really compares, as a mismatch exits with 1.
  EXPECT_EQ(RunCommand({"test", "a b", "=", "a"}), 1);
}

TEST(CommandRunner, AProgramThatHangsIsKilledAtTheTimeOut) {
  // The limit of 0.05 seconds is far below the 30 seconds of sleep.
  EXPECT_EQ(RunCommand({"sleep", "30"}, 0.05), -1);
}

}  // namespace
}  // namespace ss
