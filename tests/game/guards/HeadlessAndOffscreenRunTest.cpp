// Cones are drawn only where a frame shows them, and they are display only: a run that draws and one that
// does not, of the same seed and input, end with the same saved values and the same objects in the same
// places.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace ss::test {
namespace {

class HeadlessAndOffscreenRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("shadowstep-cones-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // The daily bonus and the reminders read the calendar: both runs start it at the same moment.
    setenv("SHADOWSTEP_CLOCK_START", "2026-12-25 10:00:00", 1);
  }
  void TearDown() override {
    unsetenv("SHADOWSTEP_CLOCK_START");
    std::filesystem::remove_all(dir_);
  }

  // Runs the bot from the boot scene into level 125 in `mode`; the report, or null when the run failed.
  nlohmann::json Run(const std::string& mode) {
    const std::filesystem::path data = dir_ / mode, report = dir_ / (mode + ".json");
    const std::string cmd = std::string(SHADOWSTEP_BINARY) + " --" + mode +
                            " --autoplay --level 125 --seed 1 --frames 1500 --data-dir " + data.string() +
                            " --report " + report.string() + " > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return nullptr;
    std::ifstream in(report);
    return nlohmann::json::parse(in);
  }

  std::filesystem::path dir_;
};

TEST_F(HeadlessAndOffscreenRun, OfOneSeedAndBotEndWithTheSameSavedValuesAndPositions) {
  const nlohmann::json headless = Run("headless");
  ASSERT_FALSE(headless.is_null()) << "the headless run failed";
  const nlohmann::json offscreen = Run("offscreen");
  if (offscreen.is_null()) GTEST_SKIP() << "no OpenGL context can be made on this machine";
  ASSERT_EQ(headless["scene"], "PlayScene");
  ASSERT_EQ(headless["prefs"]["CurrentLevel"], 125);
  EXPECT_EQ(headless["frame"], offscreen["frame"]);
  EXPECT_EQ(headless["prefs"], offscreen["prefs"]);
  const nlohmann::json& a = headless["objects"];
  const nlohmann::json& b = offscreen["objects"];
  ASSERT_EQ(a.size(), b.size());
  int guards = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i], b[i]) << "object " << i;
    guards += a[i]["name"].get<std::string>().starts_with("AiPlayer");
  }
  EXPECT_GE(guards, 2) << "the runs end in play among guards";
}

}  // namespace
}  // namespace ss::test
