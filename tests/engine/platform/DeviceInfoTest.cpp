#include "engine/platform/DeviceInfo.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/Config.h"
#include "tests/engine/platform/PlatformTestUtil.h"

namespace ss {
namespace {

TEST(DeviceInfoTest, MemoryMatchesTheKernelsTotal) {
  std::ifstream meminfo("/proc/meminfo");
  std::string label;
  int64_t kilobytes = 0;
  ASSERT_TRUE(meminfo >> label >> kilobytes);
  ASSERT_EQ(label, "MemTotal:");
  EXPECT_GT(DeviceInfo::MemoryMegabytes(), 0);
  EXPECT_NEAR(static_cast<double>(DeviceInfo::MemoryMegabytes()), kilobytes / 1024.0, 1.0);
}

TEST(DeviceInfoTest, ProductNameIsTrimmedAndFallsBackToDesktop) {
  test::TempDir temp;
  struct Case {
    const char* content;
    const char* expected;
  };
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
  EXPECT_EQ(DeviceInfo::PackageId(), saved.PackageId());
}

}  // namespace
}  // namespace ss
