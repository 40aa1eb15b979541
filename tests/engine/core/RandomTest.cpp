#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <random>

namespace ss {
namespace {

// A seed must give the session it gave before, whatever library reduces the draws: the whole-number
// draw is the one GCC's uniform_int_distribution makes from the same generator.
TEST(Random, WholeNumberDrawsAreTheDesktopLibrarysForEveryRange) {
  struct Case {
    int a, b;
  };
  const Case cases[] = {{0, 2},          {0, 360},        {-5, 5}, {1, 7}, {-1000000, 1000000},
                        {0, 2147483647}, {-2147483647, 2}};
  for (const Case& c : cases) {
    Random::Seed(42);
    std::mt19937_64 reference(42);
    std::uniform_int_distribution<int> dist(c.a, c.b - 1);
    for (int i = 0; i < 200; ++i)
      ASSERT_EQ(Random::Range(c.a, c.b), dist(reference)) << c.a << ".." << c.b << " #" << i;
  }
}

TEST(Random, AnEmptyWholeNumberRangeGivesItsStartAndDrawsNothing) {
  Random::Seed(7);
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 3), 5);
  std::mt19937_64 reference(7);
  EXPECT_EQ(Random::Range(0, 10), std::uniform_int_distribution<int>(0, 9)(reference));
}

}  // namespace
}  // namespace ss
