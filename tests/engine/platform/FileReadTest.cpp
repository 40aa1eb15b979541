#include "engine/platform/FileRead.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/platform/Config.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/TextResources.h"
#include "tests/engine/platform/PlatformTestUtil.h"

namespace ss {
namespace {

// A directory where a file is expected makes the standard streams throw from inside their buffers.
TEST(FileReadTest, EveryReaderReportsADirectoryInsteadOfThrowing) {
  test::TempDir temp;
  for (const char* name : {"config.json", "saved.bin", "Level_7.txt", "product_name"})
    std::filesystem::create_directories(temp / name);
  const std::filesystem::path savedRoot = TextResources::AssetsRoot();
  TextResources::SetAssetsRoot(temp.Path());
  const std::optional<DataFolder> folder = DataFolder::Open(temp.Path());
  ASSERT_TRUE(folder);

  struct Case {
    const char* reader;
    std::function<bool()> readFails;  // true when the read reported failure
    const char* logged;               // what the log says, or null
  };
  const Case cases[] = {
      {"ReadFileBytes", [&] { return !ReadFileBytes(temp / "config.json"); }, nullptr},
      {"Config::Load",
       [&] {
         // A key the tests' environment leaves alone, so only the file could change it.
         return Config::Load(temp / "config.json").Get(Config::Key::PackageId) ==
                Config().Get(Config::Key::PackageId);
       },
       "config.json cannot be read (it is a directory)"},
      {"DataFolder::ReadWholeFile", [&] { return !folder->ReadWholeFile("saved.bin"); },
       "saved.bin (it is a directory)"},
      {"TextResources::Load", [&] { return !TextResources::Load("Level_7"); }, "Level_7.txt"},
      {"DeviceInfo::ProductName", [&] { return DeviceInfo::ProductName(temp / "product_name") == "Desktop"; },
       nullptr},
  };
  Log::SetEcho(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reader);
    Log::Clear();
    EXPECT_TRUE(c.readFails());
    if (c.logged) {
      EXPECT_TRUE(Log::Contains(c.logged));
    }
  }
  Log::SetEcho(true);
  TextResources::SetAssetsRoot(savedRoot);

  std::string why;
  EXPECT_FALSE(ReadFileBytes(temp / "missing", &why));
  EXPECT_EQ(why, "it does not exist");
  test::WriteFile(temp / "bytes", std::string("a\0b", 3));
  EXPECT_EQ(ReadFileBytes(temp / "bytes"), std::string("a\0b", 3));
}

}  // namespace
}  // namespace ss
