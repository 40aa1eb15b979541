/*
 * Boots the shell at 60 frames a second and checks what the boot scene leaves behind: ten daily
 * reminders, a shadow mode chosen by memory, a faded-in logo and the change to the home scene.
 * Reminder tests load "BootScene", then compare the scheduler's pending list with the identifiers
 * saved in Prefs. A second launch is played by moving now_ forward, calling Relaunch and loading
 * the scene again, in that order. Saved identifiers link one launch to the next, so several tests
 * damage or bypass them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Config.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Light.h"
#include "engine/runtime/Report.h"
#include "engine/ui/CanvasGroup.h"
#include "game/shell/Splash_Controller.h"
#include "game/state/Global_Variable.h"
#include "tests/game/shell/ShellFixture.h"

namespace ss::test {
namespace {

class Boot : public ShellTest {
 protected:
  std::string SceneName() const { return SceneManager::Active().name(); }
  // Returns the ten saved identifiers in key order, with 0 where a key is absent.
  std::vector<int> SavedIds() const {
    std::vector<int> ids;
    for (int i = 0; i < 10; ++i) ids.push_back(Prefs::GetInt(Global_Variable::NotificationKey(i), 0));
    return ids;
  }
  // Expects exactly ten pending reminders, in the order of their keys, with reminder i due i + 1
  // days after launch: number 0 after one day, number 9 after ten. It does not fit a test that has
  // scheduled something else as well.
  void ExpectTenRemindersFrom(int64_t launch) {
    const auto& pending = Scheduler().Pending();
    // Stops here on a wrong count, since the loop indexes pending up to 9.
    ASSERT_EQ(pending.size(), 10u);
    const std::vector<int> ids = SavedIds();
    for (int i = 0; i < 10; ++i) {
      SCOPED_TRACE("reminder " + std::to_string(i));
      EXPECT_EQ(pending[i].id, ids[i]);
      EXPECT_EQ(pending[i].due, launch + kDay * (i + 1));
      EXPECT_EQ(pending[i].title, "Shadowstep");
      EXPECT_EQ(pending[i].message, "");
      EXPECT_EQ(pending[i].tint, Vec4(0.f, 0.6f, 1.f, 1.f));
      EXPECT_EQ(pending[i].smallIcon, 0);
    }
  }
};

TEST_F(Boot, TheFirstSceneIsTheBootSceneAndHomeFollowsAtFiveSeconds) {
  EXPECT_EQ(SceneManager::RegisteredNames().front(), "BootScene");
  h_.Load("BootScene");
  // One frame short of the change, which pins the switch to an exact frame.
  h_.Step(299);
  EXPECT_EQ(SceneName(), "BootScene");
  h_.Step(1);  // frame 300 at 60 fps: 5 s
  EXPECT_EQ(SceneName(), "HomeScene");
}

TEST_F(Boot, AFirstLaunchCancelsNothingAndSchedulesTenRemindersOneToTenDaysAhead) {
  h_.Load("BootScene");
  ExpectTenRemindersFrom(kStart);
  EXPECT_EQ(ReminderCommands(), (std::vector<std::string>{"add 1", "add 2", "add 3", "add 4", "add 5",
                                                          "add 6", "add 7", "add 8", "add 9", "add 10"}));
}

TEST_F(Boot, ASecondLaunchAnHourLaterReplacesEachReminderInTurn) {
  h_.Load("BootScene");
  // Read before the second boot, which overwrites the keys with new identifiers.
  const std::vector<int> first = SavedIds();
  now_ += 3600;
  Relaunch();
  // Cleared after the relaunch, so the list compared below holds the second boot's commands alone.
  commands_.clear();
  h_.Load("BootScene");
  ExpectTenRemindersFrom(kStart + 3600);
  // The commands alternate, stop 1, add 11, stop 2, add 12 and so on: each old reminder is
  // withdrawn just before its successor is added, not all ten first.
  std::vector<std::string> expected;
  for (int i = 0; i < 10; ++i) {
    expected.push_back("stop " + std::to_string(first[i]));
    expected.push_back("add " + std::to_string(11 + i));
  }
  EXPECT_EQ(ReminderCommands(), expected);
}

TEST_F(Boot, TheBonusReminderSurvivesTheNextLaunch) {
  // This identifier is saved under none of the ten keys, so replacing the boot's own reminders
  // must leave it alone.
  const int bonus = Scheduler().Schedule({kDay, "Bonus", "Your Bonus is Ready, Tap here and Collet !!"});
  h_.Load("BootScene");
  now_ += 60;
  Relaunch();
  h_.Load("BootScene");
  const auto& pending = Scheduler().Pending();
  EXPECT_EQ(pending.size(), 11u);
  EXPECT_TRUE(std::any_of(pending.begin(), pending.end(), [&](const auto& n) { return n.id == bonus; }));
}

TEST_F(Boot, ASavedIdentifierThatIsNoNumberIsSkippedWithALogLine) {
  Prefs::SetString(Global_Variable::NotificationKey(3), "seven");
  // A negative number is rejected just like text. Both slots still get a new reminder, as the full
  // set of ten shows.
  Prefs::SetInt(Global_Variable::NotificationKey(4), -2);
  h_.Load("BootScene");
  ExpectTenRemindersFrom(kStart);
  EXPECT_TRUE(Log::Contains("saved \"notification_3\" is not a reminder identifier"));
  EXPECT_TRUE(Log::Contains("saved \"notification_4\" is not a reminder identifier"));
}

TEST_F(Boot, ALaunchAfterAnIdentifierWasDamagedLeavesOneReminderADay) {
  h_.Load("BootScene");
  for (const char* damage : {"seven", ""}) {
    // With its key damaged, the reminder of day four can no longer be withdrawn by identifier. If
    // it stayed, eleven would be pending after the next boot.
    Prefs::SetString(Global_Variable::NotificationKey(3), damage);
    now_ += 60;
    Relaunch();
    h_.Load("BootScene");
    // The clock moved before this boot, so now_ itself is the launch time.
    ExpectTenRemindersFrom(now_);
  }
  EXPECT_TRUE(Log::Contains("withdrawing the reminders no key names"));
}

// A session manager and a notification service that never answer, as a hung D-Bus does for 25 s a call:
// the boot replaces its ten reminders and a due one falls due, and no frame waits for either.
TEST_F(Boot, ADesktopThatNeverAnswersHoldsNoFrame) {
  // The gate is shared by the test, the watchdog and both delivery functions. Each holds its own
  // copy of the future or pointer, so none depends on this function's locals.
  auto gate = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = gate->get_future().share();
  auto opened = std::make_shared<std::atomic<bool>>(false);
  const auto open = [gate, opened] {
    // Both the watchdog and the test may open the gate, and a second set_value would throw; the
    // exchange lets only the first caller through.
    if (!opened->exchange(true)) gate->set_value();
  };
  // Where a call holds the frame, the watchdog ends the wait, so the test fails by its measure, not a hang.
  std::thread watchdog([released, open] {
    if (released.wait_for(std::chrono::seconds(3)) == std::future_status::timeout) open();
  });
  NotificationScheduler::Install(std::make_unique<NotificationScheduler>(
      NotificationScheduler::Delivery{[released](const std::vector<std::string>&) {
                                        released.wait();
                                        return 0;
                                      },
                                      [released](const PendingNotification&) {
                                        released.wait();
                                        return true;
                                      }}));
  double longest = 0;
  for (int frame = 0; frame < 60; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    if (frame == 0) {
      // Zero delay makes this one due at once, so a delivery is attempted while the boot is
      // replacing its reminders.
      Scheduler().Schedule({0.0, "due now", ""});
      h_.Load("BootScene");
    } else {
      h_.Step();
    }
    // Keeps the slowest frame, not an average, because one blocked call would vanish among 60
    // frames.
    longest =
        std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  EXPECT_LT(longest, 0.050) << "seconds in the longest frame";
  // The boot's ten plus the due one, whose delivery has not been answered yet.
  EXPECT_EQ(Scheduler().Pending().size(), 11u);
  // Opening comes first: join would otherwise last until the watchdog's 3 s timeout, and Flush
  // follows once calls can return.
  open();
  watchdog.join();
  Scheduler().Flush();
}

TEST_F(Boot, ShadowsGoOffBelow2048MegabytesAndTheReportSaysSo) {
  // The configuration is shared by the whole process, so a copy is put back at the end. The loop
  // uses EXPECT, which lets a failed case still reach that line.
  const Config saved = Config::Main();
  struct Case {
    const char* memory;
    ShadowMode shadows;
    const char* reported;
  };
  for (const Case& c : {Case{"2047", ShadowMode::Off, "off"}, Case{"2048", ShadowMode::Hard, "hard"},
                        Case{"512", ShadowMode::Off, "off"}, Case{"16384", ShadowMode::Hard, "hard"}}) {
    Config::Main().Set("deviceMemoryMb", c.memory);
    // Starts from a mode that no case expects, so a boot that left the setting alone would fail.
    Light::shadows = ShadowMode::Filtered;
    h_.Load("BootScene");
    EXPECT_EQ(Light::shadows, c.shadows) << c.memory;
    const nlohmann::json quality = BuildReport(SceneManager::Active())["quality"];
    EXPECT_EQ(quality["shadows"], c.reported) << c.memory;
    EXPECT_EQ(quality["targetFrameRate"], 60);
  }
  Config::Main() = saved;
}

TEST_F(Boot, TheLogoFadesInOverOneSecondAndThenStays) {
  h_.Load("BootScene");
  const CanvasGroup& logo = *h_.Find("Logo")->GetComponent<CanvasGroup>();
  EXPECT_EQ(logo.alpha(), 0.f);
  h_.Step(30);
  // 30 frames at 60 a second are half of the one-second fade.
  EXPECT_NEAR(logo.alpha(), 0.5f, 1e-4f);
  h_.Step(30);
  EXPECT_NEAR(logo.alpha(), 1.f, 1e-4f);
  const Splash_Controller& splash = *h_.Find("Splash")->GetComponent<Splash_Controller>();
  // Adding up 1/60 s steps in float may end a hair below 1, so up to two more frames are allowed.
  ASSERT_TRUE(h_.StepUntil([&] { return splash.a >= 1.f; }, 2));
  const float reached = splash.a;
  h_.Step(60);
  // The value may have stopped slightly above 1, so it is compared with what was reached, while
  // the logo's alpha must be exactly 1.
  EXPECT_EQ(splash.a, reached) << "nothing more happens once the logo is opaque";
  EXPECT_EQ(logo.alpha(), 1.f);
}

}  // namespace
}  // namespace ss::test
