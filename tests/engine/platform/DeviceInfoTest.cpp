/*
 * Checks what the game reports about its machine: installed memory against the Linux kernel's own
 * total, a product name read from a text file, and a package id and memory size taken from
 * Config::Main. That config is shared by the whole process, so tests that change it keep a copy
 * first and assign it back at the end.
 */
#include "engine/platform/DeviceInfo.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/Config.h"
#include "tests/engine/platform/PlatformTestUtil.h"

namespace ss {
namespace {

TEST(DeviceInfoTest, InstalledMemoryMatchesTheKernelsTotal) {
  std::ifstream meminfo("/proc/meminfo");
  std::string label;
  int64_t kilobytes = 0;
  ASSERT_TRUE(meminfo >> label >> kilobytes);
  ASSERT_EQ(label, "MemTotal:");
  EXPECT_GT(DeviceInfo::InstalledMemoryMegabytes(), 0);
  // The kernel counts in units of 1024 bytes, so 16384500 is about 16000.49 megabytes. The method
  // returns a whole number, and the tolerance of 1 covers the lost fraction.
  EXPECT_NEAR(static_cast<double>(DeviceInfo::InstalledMemoryMegabytes()), kilobytes / 1024.0, 1.0);
}

TEST(DeviceInfoTest, ProductNameIsTrimmedAndFallsBackToDesktop) {
  test::TempDir temp;
  struct Case {
    const char* content;
    const char* expected;
  };
  // White space goes from both ends only, the inner spaces stay, and a name with nothing left
  // becomes Desktop.
  for (const Case& c : {Case{"Laptop 14 Gen 2\n", "Laptop 14 Gen 2"}, Case{"  Box \t\r\n", "Box"},
                        Case{"\n", "Desktop"}, Case{"", "Desktop"}}) {
    test::WriteFile(temp / "product_name", c.content);
    EXPECT_EQ(DeviceInfo::ProductName(temp / "product_name"), c.expected) << c.content;
  }
  EXPECT_EQ(DeviceInfo::ProductName(temp / "missing"), "Desktop");
  EXPECT_FALSE(DeviceInfo::ProductName().empty());
}

TEST(DeviceInfoTest, PackageIdComesFromTheMainConfig) {
  Config saved = Config::Main();
  Config::Main().Set("packageId", "com.example.test");
  EXPECT_EQ(DeviceInfo::PackageId(), "com.example.test");
  Config::Main() = saved;
  EXPECT_EQ(DeviceInfo::PackageId(), saved.Get(Config::Key::PackageId));
}

TEST(DeviceInfoTest, TheMemorySettingReplacesTheMachineOnlyWhenItIsAPositiveWholeNumber) {
  Config saved = Config::Main();
  const int64_t installed = DeviceInfo::InstalledMemoryMegabytes();
  struct Case {
    const char* setting;
    int64_t expected;
  };
  // The whole text must be a number: "2gb" is not read as 2, and even a leading space sends the
  // answer back to the installed size.
  for (const Case& c : {Case{"2047", 2047}, Case{"2048", 2048}, Case{"", installed}, Case{"0", installed},
                        Case{"-512", installed}, Case{"2gb", installed}, Case{" 1024", installed}}) {
    Config::Main().Set("deviceMemoryMb", c.setting);
    EXPECT_EQ(DeviceInfo::MemoryMegabytes(), c.expected) << '"' << c.setting << '"';
  }
  Config::Main() = saved;
}

TEST(DeviceInfoTest, TheMemorySettingIsReadFromTheEnvironment) {
  test::ScopedEnv env("SHADOWSTEP_DEVICE_MEMORY_MB", "1536");
  EXPECT_EQ(Config::Load({}).Get(Config::Key::DeviceMemoryMb), "1536");
}

}  // namespace
}  // namespace ss
