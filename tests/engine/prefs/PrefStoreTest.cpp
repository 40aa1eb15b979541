/*
 * Checks that the preference store returns what was written, keeps it across reopening, and
 * survives damaged files, full disks and a killed writer. Plain value tests use an in-memory
 * store; file tests give each case its own folder and usually write with one store, close it by
 * ending a scope, and judge the result through a second one. The crash and full-disk tests put
 * FaultVfs under SQLite before the store is opened, since a database keeps the file layer it was
 * opened with. Log output is part of the contract here, so tests clear the log and then count
 * matching lines.
 */
#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <optional>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/engine/prefs/FaultVfs.h"

namespace ss {
namespace {

namespace fs = std::filesystem;

// Parameterised tests have a slash in their name, as in
// IsMovedAsideAndReplacedByAFreshDatabase/GarbageBytes. Left in place it would split the folder
// name into two levels, and TearDown would remove only the inner one.
std::string TestName() {
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : name) c = c == '/' ? '_' : c;
  return name;
}

// Gives each test a folder named after the process and the test, so runs in parallel don't meet.
// SetUp removes the folder first because a process that died earlier may have left one under the
// same name.
class PrefStoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ss_prefs_" + std::to_string(getpid()) + "_" + TestName());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path File() const { return dir_ / "prefs.db"; }

  // Lists the databases the store moved aside. SQLite's -wal and -shm side files are left out, so
  // one damaged database counts as one copy even when its side files moved with it.
  std::vector<fs::path> CorruptCopies() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  fs::path dir_;
};

// Counts lines, not occurrences: a line that holds the text twice adds 1.
int LogLinesContaining(const std::string& needle) {
  int count = 0;
  for (const std::string& line : Log::Lines()) count += line.find(needle) != std::string::npos;
  return count;
}

TEST(PrefStoreTest, MissingKeysReadAsTheCallersDefaults) {
  auto store = PrefStore::OpenInMemory();
  EXPECT_EQ(store->GetInt("coins"), 0);
  EXPECT_EQ(store->GetInt("coins", 42), 42);
  EXPECT_EQ(store->GetString("skin"), "");
  EXPECT_EQ(store->GetString("skin", "ninja"), "ninja");
  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_TRUE(store->All().empty());
  EXPECT_FALSE(store->IsPersistent());
}

// The default passed to each read differs from the values stored, so a lost value can't pass as a
// good one; this matters most for the empty text, which must not read as missing. The text with a
// NUL is built with its length of 10, as a plain literal would stop after "nul".
TEST(PrefStoreTest, IntsAndTextsRoundTripIncludingExtremes) {
  auto store = PrefStore::OpenInMemory();
  for (int value : {0, -1, 1, INT_MAX, INT_MIN}) {
    store->SetInt("n", value);
    EXPECT_EQ(store->GetInt("n", 7), value);
  }
  const std::string texts[] = {"",
                               "plain",
                               "ünïcødé ✓",
                               std::string("nul\0inside", 10),
                               std::string(100000, 'x'),
                               "quote ' and \" and ; DROP TABLE prefs;"};
  for (const std::string& text : texts) {
    store->SetString("s", text);
    EXPECT_EQ(store->GetString("s", "default"), text);
  }
  EXPECT_TRUE(store->HasKey("n"));
  EXPECT_TRUE(store->HasKey("s"));
}

// Each key is misread three times but may be logged once. Clearing the log after the writes keeps
// the counts to what the reads produce.
TEST(PrefStoreTest, ValueOfTheOtherTypeReadsAsDefaultAndWarnsOncePerKey) {
  auto store = PrefStore::OpenInMemory();
  store->SetInt("level", 7);
  store->SetString("name", "7");
  Log::Clear();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(store->GetString("level", "none"), "none");
    EXPECT_EQ(store->GetInt("name", -5), -5);
  }
  EXPECT_EQ(LogLinesContaining("'level'"), 1);
  EXPECT_EQ(LogLinesContaining("'name'"), 1);
  // The stored value itself is untouched by the mismatched read.
  EXPECT_EQ(store->GetInt("level"), 7);
  EXPECT_EQ(store->GetString("name"), "7");
}

// A key holds one value of one type: after the text is set, the int 3 is gone and the read gives
// the default -1. The final size of 1 shows that no second entry was left behind for the other
// type.
TEST(PrefStoreTest, SettingTheOtherTypeReplacesTheValueAndItsType) {
  auto store = PrefStore::OpenInMemory();
  store->SetInt("k", 3);
  store->SetString("k", "three");
  EXPECT_EQ(store->GetString("k"), "three");
  EXPECT_EQ(store->GetInt("k", -1), -1);
  store->SetInt("k", 4);
  EXPECT_EQ(store->GetInt("k"), 4);
  EXPECT_EQ(store->All().size(), 1u);
}

TEST(PrefStoreTest, DeleteRemovesOnlyThatKeyAndIgnoresMissingKeys) {
  auto store = PrefStore::OpenInMemory();
  store->SetInt("a", 1);
  store->SetString("b", "two");
  store->DeleteKey("a");
  store->DeleteKey("never-set");
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a", 9), 9);
  EXPECT_TRUE(store->HasKey("b"));
  EXPECT_EQ(store->GetString("b"), "two");
}

// The order is by byte value, not by alphabet: "B" (66) comes before "a" (97). The keys are
// inserted as b, a, c, B, so insertion order would fail.
TEST(PrefStoreTest, AllListsEveryEntrySortedByKey) {
  auto store = PrefStore::OpenInMemory();
  store->SetString("b", "bee");
  store->SetInt("a", 1);
  store->SetInt("c", -3);
  store->SetInt("B", 2);
  std::vector<PrefEntry> all = store->All();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].key, "B");
  EXPECT_EQ(std::get<int>(all[0].value), 2);
  EXPECT_EQ(all[1].key, "a");
  EXPECT_EQ(std::get<int>(all[1].value), 1);
  EXPECT_EQ(all[2].key, "b");
  EXPECT_EQ(std::get<std::string>(all[2].value), "bee");
  EXPECT_EQ(all[3].key, "c");
  EXPECT_EQ(std::get<int>(all[3].value), -3);
}

TEST_F(PrefStoreFileTest, ReopenedFileSeesEarlierWritesAndDeletes) {
  {
    auto store = PrefStore::Open(File());
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("coins", 1250);
    store->SetString("skin", "red");
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
    // Checked while the store is open, because SQLite normally removes the log when the last
    // connection closes.
    EXPECT_TRUE(fs::exists(dir_ / "prefs.db-wal")) << "writes should go through a write-ahead log";
  }
  auto store = PrefStore::Open(File());
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_EQ(store->GetInt("coins"), 1250);
  EXPECT_EQ(store->GetString("skin"), "red");
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_TRUE(CorruptCopies().empty());
}

// A file of zero bytes is a valid empty database to SQLite, so it must not be treated as damaged
// and moved aside.
TEST_F(PrefStoreFileTest, EmptyFileIsUsedAsANewDatabase) {
  std::ofstream(File()).close();
  auto store = PrefStore::Open(File());
  EXPECT_TRUE(store->IsPersistent());
  store->SetInt("x", 1);
  EXPECT_EQ(store->GetInt("x"), 1);
  EXPECT_TRUE(CorruptCopies().empty());
}

// One way to spoil the database file. `make` is a plain function pointer, so the lambdas given for
// it can't capture anything. `what` becomes part of the test name and so must be unique and made
// of letters, digits or underscores.
struct UnusableFile {
  const char* what;
  void (*make)(const fs::path&);
  const char* logged;  // what the log says about it
};

class PrefStoreUnusableFileTest : public PrefStoreFileTest,
                                  public ::testing::WithParamInterface<UnusableFile> {};

// Opening must keep the damaged bytes in a copy, start an empty database in their place and log
// the reason once. The second opening at the end finds the value 5 and still one copy, so the
// replacement is accepted as healthy.
TEST_P(PrefStoreUnusableFileTest, IsMovedAsideAndReplacedByAFreshDatabase) {
  GetParam().make(File());
  Log::Clear();
  std::string before;
  {
    std::ifstream in(File(), std::ios::binary);
    before.assign(std::istreambuf_iterator<char>(in), {});
  }
  {
    auto store = PrefStore::Open(File());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->All().empty());
    store->SetInt("fresh", 5);
  }
  // "not an error" is SQLite's message for a call that succeeded. Finding it in the log would mean
  // the message was read when no error was pending.
  EXPECT_EQ(LogLinesContaining("not an error"), 0) << "the log names what is wrong with the file";
  EXPECT_EQ(LogLinesContaining(GetParam().logged), 1);
  std::vector<fs::path> copies = CorruptCopies();
  ASSERT_EQ(copies.size(), 1u);
  std::ifstream in(copies[0], std::ios::binary);
  // Compared inside EXPECT_TRUE so that a failure doesn't print whole binary files, as EXPECT_EQ
  // would.
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == before)
      << "moved copy differs from the original";
  EXPECT_EQ(PrefStore::Open(File())->GetInt("fresh"), 5);
  EXPECT_EQ(CorruptCopies().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefStoreUnusableFileTest,
    ::testing::Values(
        UnusableFile{"GarbageBytes",
                     [](const fs::path& file) {
                       // The bytes begin 11, 48, 85, which is not the header text every SQLite
                       // file starts with, so SQLite refuses the file as soon as it reads it.
                       std::ofstream out(file, std::ios::binary);
                       for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 37 + 11) & 0xff));
                     },
                     "cannot be checked: file is not a database"},
        UnusableFile{"ForeignTableOfTheSameName",
                     [](const fs::path& file) {
                       // This file is a sound database, so it passes the integrity check and is
                       // refused for the columns of its prefs table.
                       sqlite3* db = nullptr;
                       sqlite3_open(file.c_str(), &db);
                       sqlite3_exec(db, "CREATE TABLE prefs (something_else INTEGER)", nullptr, nullptr,
                                    nullptr);
                       sqlite3_close(db);
                     },
                     "has an unexpected layout"},
        UnusableFile{"TruncatedDatabase",
                     [](const fs::path& file) {
                       // 2000 rows of 128 hex characters make about 256 KB over many pages.
                       // Cutting the file in half keeps the header, so it still opens as a
                       // database, but pages that the table refers to are gone.
                       sqlite3* db = nullptr;
                       sqlite3_open(file.c_str(), &db);
                       sqlite3_exec(
                           db,
                           "CREATE TABLE t (v TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                           "i + 1 FROM n WHERE i < 2000) INSERT INTO t SELECT hex(randomblob(64)) FROM n",
                           nullptr, nullptr, nullptr);
                       sqlite3_close(db);
                       fs::resize_file(file, fs::file_size(file) / 2);
                     },
                     "failed its integrity check: "}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PrefStoreFileTest, AFullDiskKeepsValuesInMemoryAndSavesThemOnceWritingWorksAgain) {
  Log::SetEcho(false);
  Log::Clear();
  // 64 KiB is far more than the free room in a small database, so storing it needs new pages.
  const std::string big(64 * 1024, 'x');
  {
    auto store = PrefStore::Open(File());
    store->SetInt("kept", 1);
    store->SetInt("gone", 2);
    store->LimitPages(1);  // no room to grow: every new page fails as on a full disk
    store->SetString("level", big);
    store->SetInt("coins", 40);
    store->DeleteKey("gone");
    store->SetInt("coins", 60);
    // The three are level, coins and gone. Coins was set twice but counts once with its latest
    // value, and the delete of gone counts because the file still holds that key.
    EXPECT_EQ(store->UnsavedCount(), 3u) << "nothing reaches the file while the big value cannot";
    EXPECT_EQ(store->GetString("level"), big) << "the game runs on the value in memory";
    EXPECT_EQ(store->GetInt("coins"), 60);
    EXPECT_FALSE(store->HasKey("gone"));
    std::vector<std::string> keys;
    for (const PrefEntry& e : store->All()) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"coins", "kept", "level"}));
    EXPECT_EQ(LogLinesContaining("cannot save preference"), 1) << "warned once when saving stopped";

    // 0 lifts the limit. Setting it saves nothing by itself; the write on the next line triggers
    // the retry.
    store->LimitPages(0);
    store->SetInt("kept", 3);  // any later write retries the rest
    EXPECT_EQ(store->UnsavedCount(), 0u);
    EXPECT_EQ(LogLinesContaining("are saved to " + File().string() + " again"), 1);
    store->SetInt("kept", 4);
    EXPECT_EQ(LogLinesContaining("again"), 1) << "warned once when it was back";
  }
  auto reopened = PrefStore::Open(File());
  EXPECT_EQ(reopened->GetString("level"), big);
  EXPECT_EQ(reopened->GetInt("coins"), 60);
  EXPECT_EQ(reopened->GetInt("kept"), 4);
  EXPECT_FALSE(reopened->HasKey("gone"));
  Log::SetEcho(true);
}

// The parent of the wanted path is a regular file, so the folder can't be created, whichever user
// runs the test.
TEST_F(PrefStoreFileTest, UncreatableFileFallsBackToMemory) {
  std::ofstream(dir_ / "not-a-folder") << "x";
  auto store = PrefStore::Open(dir_ / "not-a-folder" / "prefs.db");
  EXPECT_FALSE(store->IsPersistent());
  store->SetInt("still-works", 3);
  EXPECT_EQ(store->GetInt("still-works"), 3);
}

// The child writes, reports through the pipe and then sleeps with its store still open. The kill
// therefore comes after the last write returned but before any orderly close, and the parent must
// recover everything from what is on disk.
TEST_F(PrefStoreFileTest, WriteThatReturnedSurvivesSigkillOfTheWriter) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    auto store = PrefStore::Open(File());
    for (int i = 0; i < 50; ++i) store->SetInt("counter", i);
    store->SetString("last", "written");
    // A store that had fallen back to memory would also accept the writes, so the child reports
    // whether its store is a file.
    char done = store->IsPersistent() ? 'y' : 'n';
    if (write(ready[1], &done, 1) != 1) _exit(2);
    for (;;) pause();
  }
  // With the parent's copy of the write end closed, a child that dies early makes read return 0
  // and the test fail; otherwise read would wait for ever.
  close(ready[1]);
  char done = 0;
  ASSERT_EQ(read(ready[0], &done, 1), 1);
  close(ready[0]);
  ASSERT_EQ(done, 'y');
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  auto store = PrefStore::Open(File());
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_EQ(store->GetInt("counter", -1), 49);
  EXPECT_EQ(store->GetString("last"), "written");
  EXPECT_TRUE(CorruptCopies().empty());
}

TEST_F(PrefStoreFileTest, WritesInATransactionAreReadAtOnceAndReachTheFileWhenTheOutermostEnds) {
  auto store = PrefStore::Open(File());
  {
    const auto outer = store->BeginTransaction();
    store->SetInt("a", 1);
    {
      const auto inner = store->BeginTransaction();
      store->SetString("b", "two");
      store->DeleteKey("a");
      store->SetInt("a", 3);
    }
    EXPECT_EQ(store->GetInt("a"), 3);
    EXPECT_EQ(store->GetString("b"), "two");
    EXPECT_EQ(store->All().size(), 2u);
    // The two are a and b: setting, deleting and setting a again leaves one pending change with
    // the value 3.
    EXPECT_EQ(store->UnsavedCount(), 2u) << "the inner end saves nothing yet";
    EXPECT_TRUE(PrefStore::Open(File())->All().empty()) << "another reader of the file sees none of it";
  }
  EXPECT_EQ(store->UnsavedCount(), 0u);
  auto reader = PrefStore::Open(File());
  EXPECT_EQ(reader->GetInt("a"), 3);
  EXPECT_EQ(reader->GetString("b"), "two");
}

// The values one transaction writes, and the state before it.
struct Snapshot {
  int coins;
  std::string when;
  bool reminder;
  // Compares all the fields, so a mix such as coins 140 with when "before" equals neither the old
  // state nor the new one.
  bool operator==(const Snapshot&) const = default;
};

// The transaction ends when `together` goes out of scope, so all the saving is done by the time
// this returns. Callers can count or interrupt its writes around this one call.
void WriteAfter(PrefStore& store) {
  const auto together = store.BeginTransaction();
  store.SetInt("coins", 140);
  store.SetString("when", "after");
  store.SetInt("reminder", 7);
}

Snapshot Read(PrefStore& store) {
  return {store.GetInt("coins"), store.GetString("when"), store.HasKey("reminder")};
}

// A trial run counts the file writes of one transaction. Then, for each number from 1 to that
// total, a forked child starts from the same file and is killed right after that write, and the
// parent reopens what is left.
TEST_F(PrefStoreFileTest, AKillAfterAnyWriteOfATransactionLeavesAllOfItOrNone) {
  const Snapshot before{40, "before", false}, after{140, "after", true};
  {
    auto store = PrefStore::Open(File());
    store->SetInt("coins", before.coins);
    store->SetString("when", before.when);
  }
  const fs::path base = dir_ / "base.db";
  fs::copy_file(File(), base);
  // The side files must go too: SQLite would replay a log left by the previous round into the
  // restored database and mix the two runs.
  auto restore = [&] {
    for (const char* side : {"", "-wal", "-shm"}) fs::remove(File().string() + side);
    fs::copy_file(base, File());
  };
  test::FaultVfs vfs;
  int total = 0;
  {
    restore();
    auto store = PrefStore::Open(File());
    // Counting starts after Open so that the writes made by opening are left out. The child arms
    // its countdown at the same point, which makes the two counts match.
    const int start = vfs.writes;
    WriteAfter(*store);
    total = vfs.writes - start;
  }
  ASSERT_GT(total, 1) << "a transaction of three values writes more than once";
  for (int kill = 1; kill <= total; ++kill) {
    SCOPED_TRACE("killed after write " + std::to_string(kill) + " of " + std::to_string(total));
    restore();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto store = PrefStore::Open(File());
      // Set after the fork, so it changes the child's copy of the layer; the parent's stays at 0
      // and its own stores are never killed.
      vfs.killAfterWrites = kill;
      WriteAfter(*store);
      // Reached if the transaction made fewer writes than `kill`; the parent then sees a normal
      // exit instead of SIGKILL and fails. _exit also keeps the child from running the parent's
      // test clean-up.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    auto store = PrefStore::Open(File());
    const Snapshot found = Read(*store);
    EXPECT_TRUE(found == before || found == after)
        << "coins " << found.coins << ", when \"" << found.when << "\", reminder " << found.reminder;
    // The two ends are fixed: one write out of several can't complete the transaction, and the
    // last one must. Without these checks, a store that never saved anything would pass as "none
    // of it" each time.
    if (kill == 1) {
      EXPECT_EQ(found, before);
    }
    if (kill == total) {
      EXPECT_EQ(found, after) << "the last write commits";
    }
    EXPECT_TRUE(CorruptCopies().empty());
  }
}

// A disk with no room left when the game starts: the fault layer's, which always works, or a small
// tmpfs that is really full, which needs root.
enum class FullDisk { FaultLayer, Tmpfs };

// Runs the same test on either kind of full disk. `vfs_` holds a value in the fault-layer case and
// `mount_` a path in the tmpfs case, and the helpers choose their branch by that.
class PrefStoreFullDiskTest : public PrefStoreFileTest, public ::testing::WithParamInterface<FullDisk> {
 protected:
  void SetUp() override {
    PrefStoreFileTest::SetUp();
    if (GetParam() == FullDisk::FaultLayer) {
      vfs_.emplace();
      return;
    }
    mount_ = dir_ / "mnt";
    fs::create_directories(mount_);
    if (mount("tmpfs", mount_.c_str(), "tmpfs", 0, "size=512k") != 0) {
      // An empty path tells TearDown that there is nothing to unmount.
      mount_.clear();
      GTEST_SKIP() << "mounting a small tmpfs needs root (" << std::strerror(errno)
                   << "); the fault layer's case covers the same path";
    }
  }
  // The unmount comes before the base class deletes the folder that holds the mount point.
  // MNT_DETACH lets it succeed even if a file there is still open.
  void TearDown() override {
    if (!mount_.empty()) umount2(mount_.c_str(), MNT_DETACH);
    vfs_.reset();
    PrefStoreFileTest::TearDown();
  }
  fs::path Store() const { return mount_.empty() ? File() : mount_ / "prefs.db"; }
  void Fill() {
    if (vfs_) {
      vfs_->full = true;
      return;
    }
    std::ofstream filler(mount_ / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    // The flush after each block hands it to the kernel at once, so the loop ends when the disk
    // refuses a block and not when a buffer fills.
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  void Free() {
    if (vfs_)
      vfs_->full = false;
    else
      fs::remove(mount_ / "filler");
  }
  size_t MovedAside() const {
    size_t n = 0;
    for (const auto& entry : fs::directory_iterator(Store().parent_path()))
      n += entry.path().filename().string().find(".corrupt-") != std::string::npos;
    return n;
  }

  std::optional<test::FaultVfs> vfs_;
  fs::path mount_;
};

// The disk fills up between two openings of a good file. Lack of space must not be taken for
// damage: the second store has to read the old values in place and hold new ones until a write
// succeeds.
TEST_P(PrefStoreFullDiskTest, AHealthyStoreStaysInPlaceReadableAndSavesOnceSpaceReturns) {
  const std::string layout(2000, 'L');
  {
    auto store = PrefStore::Open(Store());
    store->SetInt("CurrentLevel", 12);
    store->SetString("Level_12", layout);
  }
  Fill();
  Log::Clear();
  {
    auto store = PrefStore::Open(Store());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("CurrentLevel"), 12) << "progress is read where it lies";
    EXPECT_EQ(store->GetString("Level_12"), layout);
    EXPECT_EQ(MovedAside(), 0u);
    EXPECT_EQ(LogLinesContaining("was unusable"), 0);
    store->SetInt("CurrentLevel", 13);
    store->SetInt("Total_Coins", 20);
    EXPECT_EQ(store->UnsavedCount(), 2u) << "no room yet: kept in memory";
    EXPECT_EQ(store->GetInt("CurrentLevel"), 13);
    Free();
    // This write retries the pending level as well, so the reopened file holds 13 along with the
    // coins at 40, not the 20 that never reached it.
    store->SetInt("Total_Coins", 40);
    EXPECT_EQ(store->UnsavedCount(), 0u) << "the next write saves everything once there is room";
  }
  auto reopened = PrefStore::Open(Store());
  EXPECT_EQ(reopened->GetInt("CurrentLevel"), 13);
  EXPECT_EQ(reopened->GetInt("Total_Coins"), 40);
  EXPECT_EQ(reopened->GetString("Level_12"), layout);
  EXPECT_EQ(MovedAside(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Disks, PrefStoreFullDiskTest,
                         ::testing::Values(FullDisk::FaultLayer, FullDisk::Tmpfs), [](const auto& info) {
                           return std::string(info.param == FullDisk::FaultLayer ? "FaultLayer" : "Tmpfs");
                         });

// Prefs is shared by the whole process, so the store found at the start is kept and put back. The
// second Install(nullptr) must bring a new empty store, which is why "a" is gone.
TEST(PrefsTest, FacadeWithoutAStoreUsesAFreshInMemoryStore) {
  auto saved = Prefs::Install(nullptr);
  Prefs::SetInt("a", 1);
  EXPECT_EQ(Prefs::GetInt("a"), 1);
  EXPECT_FALSE(Prefs::Current().IsPersistent());
  Prefs::Install(nullptr);
  EXPECT_FALSE(Prefs::HasKey("a"));
  Prefs::Install(std::move(saved));
}

// `raw` lets the test look at the store after ownership has moved to Prefs. It stays valid because
// Install returns the replaced store, which `back` then owns.
TEST(PrefsTest, FacadeForwardsToTheInstalledStoreAndHandsItBack) {
  auto store = PrefStore::OpenInMemory();
  PrefStore* raw = store.get();
  auto saved = Prefs::Install(std::move(store));
  Prefs::SetInt("n", 3);
  Prefs::SetString("s", "x");
  EXPECT_EQ(raw->GetInt("n"), 3);
  EXPECT_EQ(Prefs::GetString("s"), "x");
  EXPECT_EQ(Prefs::All().size(), 2u);
  Prefs::DeleteKey("n");
  EXPECT_FALSE(raw->HasKey("n"));
  auto back = Prefs::Install(std::move(saved));
  EXPECT_EQ(back.get(), raw);
}

}  // namespace
}  // namespace ss
