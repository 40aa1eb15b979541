/*
 * Tests the command line at two levels: parsing and help text in process, and the built executable
 * launched through the shell. The Executable fixture gives a test its own directory, into which
 * Common() directs the game's data and report; RunGame waits for the exit code and Report() reads
 * the result. Runs within a test share the data directory unless the test deletes it, so saved
 * values carry over to the next launch. Environment variables set in the test process are
 * inherited by the game, which is how the clock start and the ad server's address reach it.
 */
#include "app/CommandLine.h"
#include "engine/platform/WallClock.h"
#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <httplib.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

namespace ss::test {
namespace {

TEST(CommandLine, HelpExplainsEveryOptionThatParses) {
  // Options that need a value carry one here so that Parse accepts them; only the first word of
  // each entry is looked up in the help text.
  const std::vector<std::vector<std::string>> options = {{"--headless"},          {"--offscreen"},
                                                         {"--data-dir", "d"},     {"--scene", "PlayScene"},
                                                         {"--level", "2"},        {"--pref", "A=1"},
                                                         {"--seed", "1"},         {"--frames", "3"},
                                                         {"--autoplay"},          {"--screenshot", "a.png"},
                                                         {"--report", "r.json"},  {"--replay", "in.txt"},
                                                         {"--record", "out.txt"}, {"--help"}};
  const std::string usage = CommandLine::Usage();
  for (const auto& option : options) {
    EXPECT_TRUE(std::holds_alternative<CommandLine>(CommandLine::Parse(option))) << option[0];
    // Listed once in the synopsis and once more with what it does.
    const size_t first = usage.find(option[0]);
    ASSERT_NE(first, std::string::npos) << option[0] << " is not in --help";
    // Searching from first + 1 skips the synopsis entry, and the trailing space keeps a longer
    // option with the same beginning from counting as the explanation.
    EXPECT_NE(usage.find(option[0] + " ", first + 1), std::string::npos) << option[0] << " is not explained";
  }
}

TEST(CommandLine, ParsesEveryOption) {
  const auto parsed = CommandLine::Parse(
      {"--headless",   "--data-dir", "/tmp/x",   "--scene", "PlayScene", "--level",  "7",        "--pref",
       "Sound=0",      "--pref",     "3D=true",  "--seed",  "42",        "--frames", "90",       "--autoplay",
       "--screenshot", "a.png",      "--report", "r.json",  "--replay",  "in.txt",   "--record", "out.txt"});
  // Parse returns either a CommandLine or an error text. std::get throws on the wrong alternative,
  // so the test stops here first.
  ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
  const auto& cl = std::get<CommandLine>(parsed);
  EXPECT_EQ(cl.engine.mode, RunMode::Headless);
  EXPECT_EQ(cl.engine.dataDir, "/tmp/x");
  EXPECT_EQ(cl.scene, "PlayScene");
  EXPECT_EQ(cl.level, 7);
  // Repeated --pref options add up in the order given, each split into a key and a typed value.
  ASSERT_EQ(cl.prefs.size(), 2u);
  EXPECT_EQ(std::get<int>(cl.prefs[0].second), 0) << "a number is stored as an integer";
  EXPECT_EQ(std::get<std::string>(cl.prefs[1].second), "true") << "anything else as text";
  EXPECT_EQ(cl.engine.seed, 42u);
  EXPECT_EQ(cl.frames, 90);
  EXPECT_TRUE(cl.autoplay);
  EXPECT_EQ(cl.screenshot, "a.png");
  EXPECT_EQ(cl.report, "r.json");
  EXPECT_EQ(cl.replay, "in.txt");
  EXPECT_EQ(cl.record, "out.txt");
}

TEST(CommandLine, RefusesBadOptionsWithAReason) {
  // Covers an unknown option, missing values, text where a number belongs, numbers out of range, a
  // pair without a key or without an equals sign, and two run modes at once.
  const std::vector<std::vector<std::string>> bad = {{"--bogus"},
                                                     {"--level"},
                                                     {"--level", "zero"},
                                                     {"--level", "0"},
                                                     {"--frames", "-3"},
                                                     {"--pref", "=1"},
                                                     {"--pref", "NoEquals"},
                                                     {"--seed", "x"},
                                                     {"--headless", "--offscreen"},
                                                     {"--data-dir"},
                                                     {"--replay"},
                                                     {"--record"}};
  for (const auto& args : bad) {
    const auto parsed = CommandLine::Parse(args);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << args[0];
    EXPECT_FALSE(std::get<std::string>(parsed).empty());
  }
}

// Starts the game's calendar clock at a fixed local time for the runs in scope.
class ScopedClockStart {
 public:
  // The final 1 replaces an existing value, so a second object in the same scope takes over for
  // the runs that follow it. The destructor removes the variable outright.
  explicit ScopedClockStart(const char* start) { setenv("SHADOWSTEP_CLOCK_START", start, 1); }
  ~ScopedClockStart() { unsetenv("SHADOWSTEP_CLOCK_START"); }
};

// The real executable, end to end.
int RunGame(const std::string& args, const std::string& errors = "/dev/null") {
  // The shell splits `args` at spaces, so callers pass whole option strings, and paths in them
  // must not contain any. Standard output is dropped; pass `errors` to keep what the game writes
  // to standard error.
  const std::string cmd = std::string(SHADOWSTEP_BINARY) + " " + args + " > /dev/null 2> " + errors;
  const int status = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code itself. Anything but a normal exit
  // becomes -1, which no test expects.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Executable : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests apart when several test processes run at the
    // same time.
    dir_ = std::filesystem::temp_directory_path() /
           ("shadowstep-cli-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier process with the same id may have left, so the test starts from an
    // empty store.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Reads what the latest run wrote. A missing or incomplete file makes json::parse throw, so
  // tests assert the exit code before calling this.
  nlohmann::json Report() const {
    std::ifstream in(dir_ / "report.json");
    return nlohmann::json::parse(in);
  }
  std::string Common() const {
    return "--headless --data-dir " + (dir_ / "data").string() + " --report " +
           (dir_ / "report.json").string();
  }
  std::filesystem::path dir_;
};

TEST_F(Executable, BadOptionExitsWithCodeTwo) { EXPECT_EQ(RunGame("--no-such-option"), 2); }

TEST_F(Executable, WithoutADisplayAWindowedRunSaysHowToRunAndExitsWithCodeTwo) {
  const std::string err = (dir_ / "stderr.txt").string();
  for (const std::string& args : {std::string(), "--data-dir " + (dir_ / "data").string() + " --level 3"}) {
    // env -u hides the display variables from this launch only. Should the game start anyway,
    // timeout ends it after 60 seconds with code 124, so the test cannot hang.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 " +
                            std::string(SHADOWSTEP_BINARY) + " " + args + " > /dev/null 2> " + err;
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << "'" << args << "' (124: it ran on unseen)";
    std::ifstream in(err);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Exactly one newline: the whole explanation fits on a single finished line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("no display"), std::string::npos) << text;
    EXPECT_NE(text.find("--headless"), std::string::npos) << text;
    EXPECT_NE(text.find("--offscreen"), std::string::npos) << text;
  }
}

TEST_F(Executable, AutoplayPlaysOnAboveLevelThirtyUntilItsFramesRunOut) {
  const std::string out = (dir_ / "stdout.txt").string();
  // RunGame would discard standard output, where the lines about the levels are expected, so the
  // command is put together here. The 2>&1 comes after the file redirection so that errors land in
  // the same file.
  const std::string cmd = std::string(SHADOWSTEP_BINARY) + " " + Common() +
                          " --autoplay --level 40 --seed 3 --frames 30000 > " + out + " 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("level 40: "), std::string::npos) << text;
  // A line for level 41 shows that the bot went on after the level it was started at.
  EXPECT_NE(text.find("level 41: "), std::string::npos) << text;
  EXPECT_EQ(Report()["frame"], 30000) << "the bot played until its frames ran out";
}

TEST_F(Executable, ReportCarriesSceneFramesPrefsAndObjects) {
  ASSERT_EQ(
      RunGame(Common() + " --scene PlayScene --level 7 --pref Sound=0 --pref 3D=true --seed 5 --frames 400"),
      0);
  const auto r = Report();
  EXPECT_EQ(r["scene"], "PlayScene");
  EXPECT_EQ(r["frame"], 400);
  // Play runs at 50 frames per second, so 400 frames make 8 seconds.
  EXPECT_NEAR(r["time"].get<double>(), 400 / 50.0, 1e-6);
  EXPECT_EQ(r["prefs"]["CurrentLevel"], 7);
  EXPECT_EQ(r["prefs"]["Sound"], 0);
  EXPECT_EQ(r["prefs"]["3D"], "true");
  EXPECT_EQ(r["prefs"]["Total_AiPlayer"], "3 0");
  int guards = 0;
  // Each comparison adds 0 or 1, so the sum counts the objects tagged as guards.
  for (const auto& o : r["objects"]) guards += o["tag"] == "Aiplayer";
  EXPECT_EQ(guards, 3);
  EXPECT_TRUE(r["log"].is_array());
}

TEST_F(Executable, SavedValuesAndTheGuardSetSurviveARestartAndTheSameSeedRepeats) {
  ASSERT_EQ(RunGame(Common() + " --scene PlayScene --level 9 --seed 11 --frames 400"), 0);
  const auto first = Report();
  // No --level this time, so level 9 has to come from the store. The seed differs on purpose:
  // newly drawn guards would be expected to stand elsewhere.
  ASSERT_EQ(RunGame(Common() + " --scene PlayScene --seed 99 --frames 400"), 0);
  const auto second = Report();
  EXPECT_EQ(second["prefs"]["CurrentLevel"], 9);
  // Looking up an absent key with [] on a const json object is undefined, so its presence is
  // asserted first.
  ASSERT_TRUE(first["prefs"].contains("Aiplayer_Transform_1"));
  EXPECT_EQ(second["prefs"]["Aiplayer_Transform_1"], first["prefs"]["Aiplayer_Transform_1"])
      << "a retry replays the saved guards whatever the seed";
}

TEST_F(Executable, AFreshStoreBootsWithTenRemindersAndOffersTheBonusOnTheHomeScreenFiveSecondsLater) {
  // The boot scene lasts 5 seconds at 60 frames per second, which is 300 frames: 299 still ends in
  // it, while the 302 used below ends just inside the home screen.
  ASSERT_EQ(RunGame(Common() + " --frames 299"), 0);
  const auto boot = Report();
  EXPECT_EQ(boot["scene"], "BootScene");
  ASSERT_EQ(boot["notifications"].size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    const auto& n = boot["notifications"][i];
    EXPECT_EQ(n["id"], i + 1);
    EXPECT_EQ(n["title"], "Shadowstep");
    EXPECT_EQ(n["message"], "");
    EXPECT_EQ(n["tint"], nlohmann::json::parse("[0, 0.6, 1, 1]"));
    EXPECT_EQ(n["icon"], 0);
    // Only the length is checked, since the date depends on the day of the run: a form like
    // 2026-12-25 10:00:05 has 19 characters.
    EXPECT_EQ(n["due"].get<std::string>().size(), 19u) << n["due"];
  }
  // This test does not set the device memory, so either result is accepted; the memory test below
  // pins both.
  EXPECT_TRUE(boot["quality"]["shadows"] == "off" || boot["quality"]["shadows"] == "hard");

  // The next launch replaces them with new identifiers and, 5 s in, shows the bonus at home.
  ASSERT_EQ(RunGame(Common() + " --frames 302"), 0);
  const auto home = Report();
  EXPECT_EQ(home["scene"], "HomeScene");
  ASSERT_EQ(home["notifications"].size(), 10u);
  // The first launch used identifiers 1 to 10, so the second continues at 11, and its tenth
  // reminder, saved under index 9, holds 20.
  EXPECT_EQ(home["notifications"][0]["id"], 11);
  EXPECT_EQ(home["prefs"]["notification_9"], 20);
  bool panelShown = false;
  // The report lists inactive objects too, so finding the panel by name is not enough; it must
  // also be active.
  for (const auto& o : home["objects"]) panelShown |= o["name"] == "RewardPanel" && o["active"] == true;
  EXPECT_TRUE(panelShown);
  EXPECT_TRUE(home["prefs"].contains("LastTime"));
}

TEST_F(Executable, TheMemorySettingFromTheEnvironmentChoosesTheShadows) {
  // The two values lie directly on either side of the limit: 2048 is already enough for hard
  // shadows.
  for (const auto& [memory, shadows] : {std::pair{"2047", "off"}, std::pair{"2048", "hard"}}) {
    // An assignment written before the command applies to that launch alone, so nothing has to be
    // restored afterwards.
    const std::string cmd = std::string("SHADOWSTEP_DEVICE_MEMORY_MB=") + memory + " " + SHADOWSTEP_BINARY +
                            " --frames 2 " + Common() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(Report()["quality"]["shadows"], shadows) << memory;
    EXPECT_EQ(Report()["quality"]["targetFrameRate"], 60);
  }
}

// Claims the daily bonus, buys skin 1 with coins given on the command line, switches sound off and
// presses play.
const std::string kShopReplay = std::string(SHADOWSTEP_TEST_DIR) + "/app/replays/buy_skin_mute_play.txt";

TEST_F(Executable, AReplayOfAFreshStoreBuysASkinMutesAndPlaysWithIt) {
  // The bonus stores the calendar time: both runs must meet the same dates to repeat exactly.
  ScopedClockStart clock("2026-12-24 10:00:00");
  // Both runs use this same string, so they differ only in the replay file and in whether a
  // recording is made.
  const std::string run = Common() + " --scene HomeScene --seed 4 --pref Total_Coins=500 --frames 600";
  const auto recording = dir_ / "recorded.txt";
  ASSERT_EQ(RunGame(run + " --replay " + kShopReplay + " --record " + recording.string()), 0);
  const auto first = Report();
  EXPECT_EQ(first["scene"], "PlayScene");
  EXPECT_EQ(first["prefs"]["Player"], 1);
  EXPECT_EQ(first["prefs"]["Player_1"], 1);
  EXPECT_EQ(first["prefs"]["Sound"], 0);
  // 500 given + 100 bonus - 150 for the skin leaves 450.
  EXPECT_EQ(first["prefs"]["Total_Coins"], 500 + 100 - 150) << "the bonus, then skin 1";
  int players = 0;
  for (const auto& o : first["objects"]) {
    // Looks only at top-level figures; a tagged object with a parent is part of another one.
    if (o["tag"] != "Player" || o["parent"] != nullptr) continue;
    ++players;
    EXPECT_EQ(o["active"], o["name"] == "Player_Scout") << o["name"] << ": the level builds skin 1";
  }
  // With a single figure the loop would never have checked that the unchosen ones are inactive.
  EXPECT_GT(players, 1);

  // The recording replays the same session: a bug report reproduces exactly.
  std::filesystem::remove_all(dir_ / "data");
  // With the old store kept, the skin would already be owned and the bonus claimed, and the replay
  // would take another course. The recording lies beside the data directory, so it outlives the
  // removal.
  ASSERT_EQ(RunGame(run + " --replay " + recording.string()), 0);
  const auto second = Report();
  // The wall clock moves on between the runs; every other saved value is the same.
  auto prefs = [](nlohmann::json p) {
    // The parameter is a copy, so erasing keys leaves the reports themselves intact for the
    // comparisons below.
    p.erase("LastTime");
    p.erase("LocalNotifications_Pending");
    return p;
  };
  EXPECT_EQ(prefs(second["prefs"]), prefs(first["prefs"]));
  EXPECT_EQ(second["objects"], first["objects"]);
  EXPECT_EQ(second["ui"], first["ui"]);
}

TEST_F(Executable, AReplayFromBootClaimsTheBonusOnceAndItsReminderJoinsTheTen) {
  ScopedClockStart clock("2026-12-24 10:00:00");
  const std::string replay = std::string(SHADOWSTEP_TEST_DIR) + "/app/replays/boot_claim_twice.txt";
  ASSERT_EQ(RunGame(Common() + " --replay " + replay + " --frames 400"), 0);
  const auto r = Report();
  EXPECT_EQ(r["scene"], "HomeScene");
  EXPECT_EQ(r["prefs"]["Total_Coins"], 100) << "two taps, one bonus";
  ASSERT_EQ(r["notifications"].size(), 11u);
  const auto& bonus = r["notifications"][1];  // due a day after the claim: just after the boot's first
  EXPECT_EQ(bonus["title"], "Bonus");
  EXPECT_EQ(bonus["message"], "Your Bonus is Ready, Tap here and Collet !!");
  // Boot's ten reminders took 1 to 10. The list is ordered by due time, not by identifier, which
  // is why 11 stands second.
  EXPECT_EQ(bonus["id"], 11);
  // Claimed at frame 322: 5 s of boot at 60 fps and 0.44 s of home at 50 fps on the calendar clock,
  // which runs with game time.
  EXPECT_EQ(bonus["due"], "2026-12-25 10:00:05");
  EXPECT_EQ(r["notifications"][0]["due"], "2026-12-25 10:00:00");
  // The claim falls at 5.44 seconds after the start and is stored in whole seconds; the reminder
  // above is due exactly one day after it.
  EXPECT_EQ(r["prefs"]["LastTime"], "2026-12-24 10:00:05");

  // Two days on, the next visit offers the bonus again.
  ScopedClockStart later("2026-12-26 10:00:07");
  // The store is kept from the first run, so the saved claim of 10:00:05 on the 24th is now more
  // than 48 hours old.
  ASSERT_EQ(RunGame(Common() + " --frames 302"), 0);
  const auto next = Report();
  bool offered = false;
  for (const auto& o : next["objects"]) offered |= o["name"] == "RewardPanel" && o["active"] == true;
  EXPECT_TRUE(offered) << next["scene"] << " " << next["prefs"]["LastTime"] << " " << next["log"];
}

TEST_F(Executable, AClockStartInAnotherFormIsLoggedAndTheSystemClockUsed) {
  ScopedClockStart clock("26/12/2026");
  ASSERT_EQ(RunGame(Common() + " --frames 2"), 0);
  const auto r = Report();
  bool warned = false;
  // Searches all entries, since the warning's place in the log is not fixed.
  for (const auto& line : r["log"]) warned |= line.get<std::string>().find("clockStart") != std::string::npos;
  EXPECT_TRUE(warned);
  const auto due = WallClock::ParseLocal(r["notifications"][0]["due"].get<std::string>());
  ASSERT_TRUE(due.has_value());
  // 86400 seconds are one day; the 60 allowed either way cover the time between the game's start
  // and this check.
  EXPECT_NEAR(static_cast<double>(*due - WallClock::Now()), 86400.0, 60.0) << "a day from the system's now";
}

TEST_F(Executable, TenMegabyteSavedValuesQuotedInWarningsKeepTheLogSmall) {
  // 10 << 20 is 10485760 characters, the length the last check expects to find in the log. A row
  // of nines is also no valid calendar time, so reading it as one must lead to a warning.
  const std::string huge(10u << 20, '9');
  {
    // The game has not run yet, so the test creates the directory itself. The enclosing block lets
    // go of the store before the game opens the same file.
    std::filesystem::create_directories(dir_ / "data");
    auto store = PrefStore::Open(dir_ / "data" / "prefs.db");
    ASSERT_TRUE(store);
    store->SetString("LastTime", huge);
    store->SetString("LocalNotifications_Pending", "[\"" + huge + "\"]");
  }
  // The boot scene reads the saved reminders, the home screen the bonus time.
  ASSERT_EQ(RunGame(Common() + " --frames 330"), 0);
  const auto log = dir_ / "data" / "shadowstep.log";
  // 64 << 10 is 65536 bytes, so even one of the two values written out in full would break this
  // limit.
  EXPECT_LT(std::filesystem::file_size(log), 64u << 10);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "shadowstep.log.1"));
  std::ifstream in(log);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Each quotes a short prefix of the value and says that it is cut.
  for (const char* warning : {"saved \"LastTime\" is \"999", "damaged saved reminder"}) {
    const size_t at = text.find(warning);
    ASSERT_NE(at, std::string::npos) << warning;
    // Cuts out the rest of the line from the match onward. If no newline follows, the length
    // becomes huge and substr stops at the end of the text.
    const std::string line = text.substr(at, text.find('\n', at) - at);
    EXPECT_LT(line.size(), 1024u) << warning;
    EXPECT_NE(line.find("\u2026 ("), std::string::npos) << line.substr(0, 300);
  }
  EXPECT_NE(text.find("\u2026 (10485760 bytes in all)"), std::string::npos)
      << "the bonus time's whole length";
}

TEST_F(Executable, AHeadlessRunMeetsASlowAdServersAnswerInItsFirstFramesEveryTime) {
  constexpr const char* kBanner = "1111222233334444/5555666677";
  httplib::Server server;
  server.Post("/ZeltaApp/getZeltaAds.php", [&](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    res.set_header("Connection", "close");
    const nlohmann::json entry = {{"admob_banner", kBanner},
                                  {"admob_Interstitial", "1111222233334444/0000000002"},
                                  {"admob_reward", "1111222233334444/0000000003"}};
    res.set_content(nlohmann::json{{"zelta_ads", {entry}}}.dump(), "application/json");
  });
  // Lets the system pick a free port, so parallel tests do not collide. Binding comes before the
  // thread starts because the address handed to the game needs the port number.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Copied into a string before setenv, which may invalidate the pointer that getenv returned.
  const std::string previous =
      std::getenv("SHADOWSTEP_AD_SERVER_URL") ? std::getenv("SHADOWSTEP_AD_SERVER_URL") : "";
  setenv("SHADOWSTEP_AD_SERVER_URL", ("http://127.0.0.1:" + std::to_string(port)).c_str(), 1);
  // Ten frames take far less than the server's pause and the banner's load; both land in them, run after
  // run.
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(RunGame(Common() + " --seed 8 --frames 10"), 0);
    const auto r = Report();
    EXPECT_EQ(r["ads"]["bannerUnit"], kBanner);
    EXPECT_EQ(r["ads"]["bannerState"], "shown");
    const auto& log = r["log"];
    // std::find compares whole entries, so the log must contain exactly this line and not merely
    // the banner's identifier.
    EXPECT_NE(std::find(log.begin(), log.end(), std::string("Banner id == ") + kBanner), log.end());
  }
  setenv("SHADOWSTEP_AD_SERVER_URL", previous.c_str(), 1);
  // stop() makes listen_after_bind return in the other thread; joining first would wait forever.
  server.stop();
  serving.join();
}

TEST_F(Executable, AMalformedReplayLineStopsWithCodeTwoAndNamesTheLine) {
  struct Case {
    const char* script;
    const char* line;
  };
  for (const Case c :
       {Case{"# ok\n5 down 10 10\n5 tap 10 10\n", "line 3"}, Case{"\n\nlater down 1 2\n", "line 3"},
        Case{"1 down 5\n", "line 1"}, Case{"1 up 5 6 7\n", "line 1"},
        Case{"9 down 1 1\n8 up 1 1\n", "line 2"}, Case{"0 down 1 1\n", "line 1"}}) {
    const auto script = dir_ / "bad.txt";
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before the game reads it.
    std::ofstream(script) << c.script;
    const auto errors = dir_ / "errors.txt";
    EXPECT_EQ(RunGame(Common() + " --replay " + script.string(), errors.string()), 2) << c.script;
    std::ifstream in(errors);
    const std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(message.find(std::string("bad.txt ") + c.line), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace ss::test
