/*
 * Checks that a service locator makes its default lazily, keeps it, and hands back whatever an
 * install replaces. The locator's state is shared through static calls, so each step depends on
 * the one before.
 */
#include "engine/core/ServiceLocator.h"

#include <gtest/gtest.h>

#include <string>

namespace ss {
namespace {

struct Clock {
  explicit Clock(std::string n) : name(std::move(n)) {}
  std::string name;
};

using Clocks = ServiceLocator<Clock>;

// Counts factory runs through the pointer, so the test can tell a reused default from a new one.
Clock& Main(int* defaultsMade) {
  return Clocks::Get([&] {
    ++*defaultsMade;
    return std::make_unique<Clock>("default");
  });
}

TEST(ServiceLocator, TheDefaultIsMadeOnceOnFirstUseAndAnInstalledServiceReplacesIt) {
  int made = 0;
  EXPECT_EQ(Main(&made).name, "default");
  EXPECT_EQ(&Main(&made), &Main(&made));
  EXPECT_EQ(made, 1);

  const auto replaced = Clocks::Install(std::make_unique<Clock>("test"));
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->name, "default") << "the caller gets the replaced one back";
  EXPECT_EQ(Main(&made).name, "test");

  EXPECT_EQ(Clocks::Install(nullptr)->name, "test");
  EXPECT_EQ(Main(&made).name, "default") << "removed: the next use makes a fresh default";
  EXPECT_EQ(made, 2);
  Clocks::Install(nullptr);
}

}  // namespace
}  // namespace ss
