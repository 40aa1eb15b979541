/*
 * Exercises the lookup of text files by bare name against a small assets tree that the fixture
 * builds on disk. A name is checked for its form, then looked up as a .txt file in the root and
 * after that in the root's direct subfolders; a malformed or unknown name gives nullopt and a log
 * line. The root is shared by the whole process, so the fixture saves the old one and puts it
 * back.
 */
#include "engine/platform/TextResources.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/platform/PlatformTestUtil.h"

namespace ss {
namespace {

using test::WriteFile;

class TextResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = TextResources::AssetsRoot();
    assets_ = temp_ / "assets";
    // Shared sits in two subfolders and Top both in the root and below it, which makes the search
    // order visible; Hidden lies one folder too deep.
    WriteFile(assets_ / "levels" / "Level_7.txt", "level seven");
    WriteFile(assets_ / "levels" / "Shared.txt", "from levels");
    WriteFile(assets_ / "tables" / "Shared.txt", "from tables");
    WriteFile(assets_ / "tables" / "Prices.txt", "prices");
    WriteFile(assets_ / "Top.txt", "top level");
    WriteFile(assets_ / "levels" / "Top.txt", "shadowed");
    WriteFile(assets_ / "levels" / "deeper" / "Hidden.txt", "too deep");
    // Lies beside the assets folder, where "../Secret" would lead if names were joined to the root
    // unchecked.
    WriteFile(temp_ / "Secret.txt", "outside the assets");
    TextResources::SetAssetsRoot(assets_);
  }
  void TearDown() override { TextResources::SetAssetsRoot(saved_); }

  test::TempDir temp_;
  std::filesystem::path assets_;
  std::filesystem::path saved_;
};

TEST(TextResourcesNameTest, OnlyLettersDigitsAndUnderscoresAreNames) {
  for (const char* name : {"Level_7", "a", "_", "ABC_def_123", "0"})
    EXPECT_TRUE(TextResources::IsValidName(name));
  for (const char* name : {"", "Level 7", "../Secret", "levels/Level_7", "Level_7.txt", "..", ".", "a-b",
                           "a\\b", "Lëvel", "a\nb"}) {
    EXPECT_FALSE(TextResources::IsValidName(name)) << name;
  }
  // The explicit length 3 keeps the zero byte in the view; read as a C string it would end after
  // "a", which is a valid name.
  EXPECT_FALSE(TextResources::IsValidName(std::string_view("a\0b", 3)));
}

TEST_F(TextResourcesTest, LoadsFromTheAssetsFolderOrAnImmediateSubfolder) {
  EXPECT_EQ(TextResources::Load("Level_7"), "level seven");
  EXPECT_EQ(TextResources::Load("Prices"), "prices");
  EXPECT_EQ(TextResources::Find("Level_7"), assets_ / "levels" / "Level_7.txt");
}

TEST_F(TextResourcesTest, TopLevelFileWinsAndSubfoldersAreSearchedInNameOrder) {
  EXPECT_EQ(TextResources::Load("Top"), "top level");
  EXPECT_EQ(TextResources::Load("Shared"), "from levels");
}

TEST_F(TextResourcesTest, MissingOrDeeperResourcesAreNotFoundAndLogged) {
  Log::Clear();
  EXPECT_EQ(TextResources::Load("Level_99"), std::nullopt);
  EXPECT_TRUE(Log::Contains("Level_99"));
  EXPECT_EQ(TextResources::Load("Hidden"), std::nullopt);
  EXPECT_EQ(TextResources::Load("level_7"), std::nullopt) << "names are case-sensitive";
}

TEST_F(TextResourcesTest, NamesThatLookLikePathsNeverReachTheDisk) {
  Log::Clear();
  // An absolute path such as "/etc/hostname" would replace the root altogether when joined to it
  // with operator/.
  for (const char* name : {"../Secret", "levels/Level_7", "Level_7.txt", "/etc/hostname"}) {
    EXPECT_EQ(TextResources::Load(name), std::nullopt) << name;
    EXPECT_EQ(TextResources::Find(name), std::nullopt) << name;
  }
  EXPECT_TRUE(Log::Contains("invalid text resource name '../Secret'"));
}

TEST_F(TextResourcesTest, WithoutAnAssetsFolderNothingLoads) {
  // Two ways to have no assets: no root set at all, and a root that does not exist.
  TextResources::SetAssetsRoot({});
  EXPECT_EQ(TextResources::Load("Level_7"), std::nullopt);
  TextResources::SetAssetsRoot(assets_ / "missing");
  EXPECT_EQ(TextResources::Load("Level_7"), std::nullopt);
}

}  // namespace
}  // namespace ss
