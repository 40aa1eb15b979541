#pragma once
// The real boot and home scenes run headless with a fake calendar clock and a recording scheduler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/NotificationScheduler.h"
#include "engine/platform/WallClock.h"
#include "engine/ui/UiRect.h"
#include "tests/support/PlayHarness.h"

namespace ss::test {

class ShellTest : public ::testing::Test {
 protected:
  static constexpr int64_t kStart = 1798128000;  // 2026-12-24 16:00:00 UTC
  static constexpr int64_t kDay = 86400;

  void SetUp() override {
    WallClock::SetSource([this] { return now_; });
    Relaunch();
  }
  void TearDown() override { WallClock::SetSource(nullptr); }

  // A new launch as far as reminders go: the scheduler is made anew over the same store. The fake
  // session manager answers and records every command.
  void Relaunch() {
    NotificationScheduler::Install(nullptr);  // the last launch's scheduler saves what it learnt first
    NotificationScheduler::Install(std::make_unique<NotificationScheduler>(
        NotificationScheduler::Delivery{[this](const std::vector<std::string>& argv) {
                                          commands_.push_back(argv);
                                          return 0;
                                        },
                                        nullptr}));
    Scheduler().Flush();  // its commands run on the scheduler's own thread
  }
  NotificationScheduler& Scheduler() { return NotificationScheduler::Main(); }
  // Commands that add ("add N") or withdraw ("stop N") reminder N at the session manager, in order.
  std::vector<std::string> ReminderCommands() {
    Scheduler().Flush();
    std::vector<std::string> out;
    const std::string prefix = "shadowstep-reminder-";
    for (const auto& c : commands_) {
      if (c[0] == "systemd-run") out.push_back("add " + c[4].substr(c[4].find(prefix) + prefix.size()));
      if (c[0] == "systemctl" && c[2] == "stop")
        out.push_back("stop " + c[3].substr(prefix.size(), c[3].size() - prefix.size() - 6));
    }
    return out;
  }
  void TapButton(const std::string& name) {
    GameObject* button = h_.Find(name);
    ASSERT_NE(button, nullptr) << name;
    h_.Tap(button->GetComponent<UiRect>()->ScreenRect().center());
    h_.Step(2);
  }

  int64_t now_ = kStart;
  std::vector<std::vector<std::string>> commands_;
  PlayHarness h_;
};

}  // namespace ss::test
