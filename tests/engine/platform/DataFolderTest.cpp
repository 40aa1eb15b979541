/*
 * Checks how DataFolder picks its directory, which relative names it lets through, and how it
 * writes and reads whole files. The tests work in a TempDir and set environment variables through
 * ScopedEnv, so the order of the tests does not matter. Apart from the ResolvePath checks, a test
 * first gets a folder from Open and asserts that it exists, because the later calls dereference
 * the optional. Results are then compared with the real file system, read by helpers that do not
 * go through DataFolder.
 */
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/engine/platform/PlatformTestUtil.h"

namespace ss {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ScopedEnv;
using test::TempDir;

TEST(DataFolderTest, ResolvesExplicitFolderThenXdgDataHomeThenHome) {
  struct Case {
    const char* what;
    fs::path explicitDir;
    // Optional strings let a row tell a variable that is present but empty from one that has no
    // value.
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::optional<fs::path> expected;
  };
  const Case cases[] = {
      {"explicit wins", "/srv/game-data", "/xdg", "/home/u", fs::path("/srv/game-data")},
      {"xdg next", "", "/xdg", "/home/u", fs::path("/xdg/shadowstep")},
      {"relative xdg is ignored", "", "relative/xdg", "/home/u", fs::path("/home/u/.local/share/shadowstep")},
      {"empty xdg is ignored", "", "", "/home/u", fs::path("/home/u/.local/share/shadowstep")},
      {"home last", "", std::nullopt, "/home/u", fs::path("/home/u/.local/share/shadowstep")},
      {"nothing to go on", "", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // Both variables are set in each round, so the values of the machine running the test, or of
    // the previous row, cannot decide the result.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DataFolder::ResolvePath(c.explicitDir), c.expected) << c.what;
  }
  // A relative explicit folder is resolved against the current directory, so the result keeps its
  // meaning if the process changes directory later.
  EXPECT_EQ(DataFolder::ResolvePath("rel/dir"), fs::absolute("rel/dir"));
}

TEST(DataFolderTest, OpenCreatesTheFolderFromTheEnvironment) {
  TempDir temp;
  // Neither "deep" nor "xdg" exists yet, so Open has to create the whole chain of parents and not
  // just the last folder.
  ScopedEnv xdg("XDG_DATA_HOME", (temp / "deep/xdg").string());
  std::optional<DataFolder> folder = DataFolder::Open();
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->Path(), temp / "deep/xdg/shadowstep");
  EXPECT_TRUE(fs::is_directory(folder->Path()));
}

TEST(DataFolderTest, OpenFailsWhenTheFolderCannotBeMade) {
  TempDir temp;
  // A regular file used as a parent makes directory creation fail for every user, including root,
  // which a permission-based setup would not.
  test::WriteFile(temp / "file", "x");
  EXPECT_FALSE(DataFolder::Open(temp / "file" / "sub"));
}

TEST(DataFolderTest, NamesThatLeaveTheFolderAreRejectedForWritesAndReads) {
  TempDir temp;
  std::optional<DataFolder> folder = DataFolder::Open(temp / "data");
  ASSERT_TRUE(folder);
  test::WriteFile(temp / "outside.txt", "secret");
  // The rule is about the parts of a name and not only where it ends up: "a/../b" and "../data/x"
  // both resolve to places inside the folder and are still refused. Names such as "", ".", "dir/"
  // and "sub/." are refused because they do not end in a file name.
  for (const char* name : {"../outside.txt", "/etc/passwd", "a/../../outside.txt", "a/../b", "..", "", ".",
                           "dir/", "sub/.", "../data/x"}) {
    EXPECT_FALSE(folder->PathOf(name)) << name;
    EXPECT_FALSE(folder->WriteWholeFile(name, "overwritten")) << name;
    EXPECT_FALSE(folder->ReadWholeFile(name)) << name;
  }
  EXPECT_EQ(ReadFile(temp / "outside.txt"), "secret");
  // These are the places where "a/../b" and "../data/x" would have landed if a refused write had
  // still touched the disk.
  EXPECT_FALSE(fs::exists(temp / "b"));
  EXPECT_FALSE(fs::exists(temp / "data" / "b"));
  EXPECT_FALSE(fs::exists(temp / "data" / "x"));
}

TEST(DataFolderTest, NamesInsideTheFolderMapBelowIt) {
  TempDir temp;
  std::optional<DataFolder> folder = DataFolder::Open(temp.Path());
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->PathOf("prefs.db"), folder->Path() / "prefs.db");
  EXPECT_EQ(folder->PathOf("saves/slot1.json"), folder->Path() / "saves/slot1.json");
  EXPECT_EQ(folder->PathOf("./report.json"), folder->Path() / "report.json");
  // Two leading dots are fine when they are only part of a longer name, so the check has to
  // compare whole path components and not a prefix.
  EXPECT_EQ(folder->PathOf("..hidden"), folder->Path() / "..hidden");
}

TEST(DataFolderTest, WholeFilesRoundTripIncludingSubfoldersAndBinaryBytes) {
  TempDir temp;
  std::optional<DataFolder> folder = DataFolder::Open(temp.Path());
  ASSERT_TRUE(folder);
  // The explicit length of 5 is needed because the first byte is NUL, which would otherwise end
  // the string at once. The carriage return and newline would show up any text-mode translation.
  const std::string binary("\0\x01\xff\n\r", 5);
  ASSERT_TRUE(folder->WriteWholeFile("saves/slot1.bin", binary));
  ASSERT_TRUE(folder->WriteWholeFile("empty.txt", ""));
  EXPECT_EQ(folder->ReadWholeFile("saves/slot1.bin"), binary);
  // An empty file gives an empty string, while a missing one gives no value; callers can rely on
  // that difference.
  EXPECT_EQ(folder->ReadWholeFile("empty.txt"), "");
  EXPECT_EQ(folder->ReadWholeFile("missing.txt"), std::nullopt);
  EXPECT_EQ(folder->ReadWholeFile("saves"), std::nullopt);
}

TEST(DataFolderTest, WriteReplacesTheFileByRenameAndLeavesNoTemporaryFiles) {
  TempDir temp;
  std::optional<DataFolder> folder = DataFolder::Open(temp.Path());
  ASSERT_TRUE(folder);
  ASSERT_TRUE(folder->WriteWholeFile("state.json", "old content"));
  // A reader holding the old file keeps seeing all of it: the new content goes to a new file that is renamed
  // over the name, never written into the old one.
  std::ifstream reader(folder->Path() / "state.json", std::ios::binary);
  // The inode number identifies the file behind the name. Writing in place would keep it, while a
  // rename brings in another file. The open reader also keeps the old inode in use, so its number
  // cannot be given to the new file.
  struct stat before {};
  ASSERT_EQ(stat((folder->Path() / "state.json").c_str(), &before), 0);
  ASSERT_TRUE(folder->WriteWholeFile("state.json", "new"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), "old content");
  struct stat after {};
  ASSERT_EQ(stat((folder->Path() / "state.json").c_str(), &after), 0);
  EXPECT_NE(before.st_ino, after.st_ino);
  EXPECT_EQ(folder->ReadWholeFile("state.json"), "new");
  // A temporary file left beside the target would appear as a second name here.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder->Path())) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"state.json"});
}

TEST(DataFolderTest, FailedWriteKeepsWhatWasThereAndCleansUp) {
  TempDir temp;
  std::optional<DataFolder> folder = DataFolder::Open(temp.Path());
  ASSERT_TRUE(folder);
  // The target name is a folder with something in it, so a file cannot be renamed over it. The
  // write fails at its last step, when a temporary file may already exist.
  test::WriteFile(folder->Path() / "taken" / "inner.txt", "keep");
  EXPECT_FALSE(folder->WriteWholeFile("taken", "cannot replace a folder"));
  EXPECT_EQ(ReadFile(folder->Path() / "taken" / "inner.txt"), "keep");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder->Path())) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"taken"});
}

}  // namespace
}  // namespace ss
