/*
 * Drives the reminder scheduler with a settable clock, a fake desktop and an in-memory preference
 * store. A scheduled reminder is saved and offered to the session manager as a timer; if the
 * manager does not take it, the game shows it once it is due. Desktop calls normally run off the
 * caller's thread, so tests move now_, call Update to act on what is due, and call Flush to wait
 * for the calls and take in their answers. Threaded tests read the recorded commands and titles
 * after a Flush or once the scheduler is gone.
 */
#include "engine/platform/NotificationScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"

namespace ss {
namespace {

using Argv = std::vector<std::string>;

// A fake clock, a fake command runner (with or without a session manager) and a recorder of what the
// desktop shows, over an in-memory store.
class Notifications : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    Log::SetEcho(false);
    // The store must be in place before a test makes a scheduler, whose constructor reads the
    // saved reminders from it.
    saved_ = Prefs::Install(PrefStore::OpenInMemory());
    WallClock::SetSource([this] { return now_; });
  }
  void TearDown() override {
    // The installed clock captures this fixture, so it must be replaced before the fixture is
    // destroyed. Schedulers are locals of the test bodies and are already gone by now.
    WallClock::SetSource(nullptr);
    Prefs::Install(std::move(saved_));
    Log::SetEcho(true);
  }

  // Status 0 means the command succeeded and 1 that it was refused. The same answer goes to the
  // first probe and to each later command, so false stands for a desktop with no manager at all.
  NotificationScheduler::Delivery Desktop(bool sessionManager) {
    return {[this, sessionManager](const Argv& argv) {
              commands_.push_back(argv);
              return sessionManager ? 0 : 1;
            },
            [this](const PendingNotification& n) {
              shown_.push_back(n.title);
              return true;
            }};
  }
  // Leaves out the show-environment probe that asks whether a manager is there, so a search for
  // systemctl finds the stop commands alone.
  std::vector<Argv> CommandsStarting(const std::string& program) const {
    std::vector<Argv> found;
    for (const Argv& c : commands_)
      if (c.front() == program && c.size() > 2 && c[2] != "show-environment") found.push_back(c);
    return found;
  }
  static NotificationRequest Request(double delay, std::string title = "Shadowstep") {
    return {delay, std::move(title), "", {0.f, 0.6f, 1.f, 1.f}, 0};
  }

  int64_t now_ = 1798128000;  // 2026-12-24 16:00:00 UTC
  std::vector<Argv> commands_;
  std::vector<std::string> shown_;
  std::unique_ptr<PrefStore> saved_;
};

// Number 2 is cancelled before the restart, so only 1 is still pending. Counting up from the
// pending reminders would hand out 2 again; the saved counter is what makes the next one 3.
TEST_F(Notifications, IdentifiersAreUniqueAndNeverReusedAcrossRestartsAndCancels) {
  std::vector<int> ids;
  {
    NotificationScheduler s(Desktop(false));
    ids.push_back(s.Schedule(Request(60)));
    ids.push_back(s.Schedule(Request(30)));
    s.Cancel(ids[1]);
  }
  NotificationScheduler restarted(Desktop(false));
  ASSERT_EQ(restarted.Pending().size(), 1u) << "pending reminders survive a restart";
  EXPECT_EQ(restarted.Pending()[0].id, ids[0]);
  EXPECT_EQ(restarted.Pending()[0].due, now_ + 60);
  ids.push_back(restarted.Schedule(Request(10)));
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(restarted.Pending().front().id, 3) << "ordered by due moment";

  // A lost counter still starts above every pending reminder.
  Prefs::DeleteKey("LocalNotifications_NextId");
  // Reminders 1 and 3 are pending at this point, so the next number is 4.
  NotificationScheduler counterLost(Desktop(false));
  EXPECT_EQ(counterLost.Schedule(Request(5)), 4);
}

TEST_F(Notifications, CancelOfAnUnknownCancelledOrShownReminderDoesNothing) {
  NotificationScheduler s(Desktop(true));
  const int shown = s.Schedule(Request(1));
  const int kept = s.Schedule(Request(100));
  // Lets both registrations be answered before the clock moves, so the first reminder is already
  // with the session manager when it falls due.
  s.Flush();
  now_ += 1;
  s.Update();
  s.Flush();
  const size_t commandsBefore = commands_.size();
  // One identifier is already shown and the others were never given out. None of them may start a
  // stop command, nor may the second cancel of the kept one.
  for (int id : {shown, 0, -3, 9999}) s.Cancel(id);
  s.Cancel(kept);
  s.Cancel(kept);
  s.Flush();
  EXPECT_TRUE(s.Pending().empty());
  EXPECT_EQ(commands_.size(), commandsBefore + 1) << "only the one pending reminder is withdrawn";
}

TEST_F(Notifications, AReminderIsShownOnceWhenTheClockReachesItsMoment) {
  NotificationScheduler s(Desktop(false));
  s.Schedule(Request(86400, "first"));
  s.Schedule(Request(2 * 86400, "second"));
  // One second short of the first moment, so nothing may show. The next step lands exactly on it,
  // which counts as reached.
  now_ += 86399;
  s.Update();
  s.Flush();
  EXPECT_TRUE(shown_.empty());
  now_ += 1;
  s.Update();
  s.Flush();
  // A second round at the same moment would expose a reminder that is shown again while it is
  // still due.
  s.Update();
  s.Flush();
  EXPECT_EQ(shown_, (std::vector<std::string>{"first"}));
  now_ += 5 * 86400;  // the game was closed past the second one: it shows at the next frame
  s.Update();
  s.Flush();
  EXPECT_EQ(shown_, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(s.Pending().empty());
  EXPECT_TRUE(NotificationScheduler(Desktop(false)).Pending().empty())
      << "shown ones are forgotten on disk too";
}

TEST_F(Notifications, TheSessionManagerGetsEachReminderAsAnArgumentListAndShowsItInsteadOfTheGame) {
  NotificationScheduler s(Desktop(true));
  // The title holds a quote, a semicolon and a hash that a shell would act on. It travels as one
  // element of the argument list, so it must arrive unchanged.
  const int id = s.Schedule(Request(3600, "Bonus\"; rm -rf ~ #"));
  s.Flush();
  const std::vector<Argv> runs = CommandsStarting("systemd-run");
  ASSERT_EQ(runs.size(), 1u);
  // The first bare double dash ends the options of systemd-run, the second those of notify-send,
  // so a title that begins with a dash is still read as text. The unit name carries the
  // identifier, by which a cancel finds the timer again. The empty message is still passed as an
  // argument.
  const Argv expected = {"systemd-run",
                         "--user",
                         "--quiet",
                         "--collect",
                         "--unit=shadowstep-reminder-1",
                         "--on-calendar=" + WallClock::FormatLocal(now_ + 3600),
                         "--timer-property=AccuracySec=1s",
                         "--",
                         "notify-send",
                         "--app-name=Shadowstep",
                         "--icon=appointment-soon",
                         "--",
                         "Bonus\"; rm -rf ~ #",
                         ""};
  EXPECT_EQ(runs[0], expected);
  EXPECT_TRUE(s.Pending()[0].atSessionManager);

  now_ += 3600;
  s.Update();
  s.Flush();
  EXPECT_TRUE(shown_.empty()) << "the session manager shows it; the game must not show it twice";
  EXPECT_TRUE(s.Pending().empty());

  // Cancelled before any Flush has taken in the answer to its registration; the timer must be
  // stopped all the same.
  const int cancelled = s.Schedule(Request(60));
  s.Cancel(cancelled);
  s.Flush();
  EXPECT_EQ(
      CommandsStarting("systemctl").back(),
      (Argv{"systemctl", "--user", "stop", "shadowstep-reminder-" + std::to_string(cancelled) + ".timer"}));
  EXPECT_NE(id, cancelled);
}

TEST_F(Notifications, WithoutASessionManagerOneLogLineAndTheGameShowsRemindersItself) {
  NotificationScheduler s(Desktop(false));
  for (int i = 0; i < 3; ++i) s.Schedule(Request(10 + i));
  s.Flush();
  EXPECT_TRUE(CommandsStarting("systemd-run").empty())
      << "an unreachable manager is asked once, not per reminder";
  // That single command is the probe. Its failure settles the question for all three reminders.
  EXPECT_EQ(commands_.size(), 1u);
  int lines = 0;
  for (const std::string& line : Log::Lines()) lines += line.find("session manager") != std::string::npos;
  EXPECT_EQ(lines, 1);
  now_ += 20;
  s.Update();
  s.Flush();
  EXPECT_EQ(shown_.size(), 3u);
}

TEST_F(Notifications, AManagerThatStopsAnsweringIsNotAskedAgainThisRun) {
  NotificationScheduler s({[this](const Argv& argv) {
                             commands_.push_back(argv);
                             return argv[0] == "systemctl" ? 0 : -1;  // probe fine, then systemd-run hangs
                           },
                           [this](const PendingNotification& n) {
                             shown_.push_back(n.title);
                             return true;
                           }});
  for (int i = 0; i < 4; ++i) s.Schedule(Request(10 + i));
  s.Flush();
  // The probe succeeded, so the first reminder was offered and got -1. The other three are not
  // offered, since each further try could hang as long.
  EXPECT_EQ(CommandsStarting("systemd-run").size(), 1u);
  EXPECT_TRUE(Log::Contains("not asked again this run"));
  now_ += 20;
  s.Update();
  s.Flush();
  EXPECT_EQ(shown_.size(), 4u) << "the game shows what the manager never took";
}

TEST_F(Notifications, AQuietSchedulerKeepsAndLogsRemindersButStartsNothing) {
  // Neither desktop function is set. A due reminder is then logged and forgotten, unlike one whose
  // showing was tried and failed, which is kept.
  NotificationScheduler s({});
  s.Schedule(Request(5, "quiet"));
  now_ += 5;
  s.Update();
  s.Flush();
  EXPECT_TRUE(s.Pending().empty());
  EXPECT_TRUE(Log::Contains("\"quiet\" is due (not shown in this mode)"));
}

TEST_F(Notifications, ARestartRegistersSessionRemindersAgainAndFallsBackWhenTheManagerIsGone) {
  { NotificationScheduler(Desktop(true)).Schedule(Request(600)); }
  // The first scheduler has ended and left its reminder in the store. Clearing its commands makes
  // the count below belong to the second scheduler alone.
  commands_.clear();
  { NotificationScheduler again(Desktop(true)); }
  EXPECT_EQ(CommandsStarting("systemd-run").size(), 1u) << "after a reboot the timer is made again";

  NotificationScheduler noManager(Desktop(false));
  noManager.Flush();
  ASSERT_EQ(noManager.Pending().size(), 1u);
  // The mark from the earlier run must not survive a failed registration, or the game would leave
  // the reminder to a timer that does not exist.
  EXPECT_FALSE(noManager.Pending()[0].atSessionManager);
  now_ += 600;
  noManager.Update();
  noManager.Flush();
  EXPECT_EQ(shown_.size(), 1u) << "with the manager gone the game shows it";
}

TEST_F(Notifications, DamagedSavedRemindersAreLoggedAndSkipped) {
  struct Case {
    const char* saved;
    size_t kept;
  };
  // A saved text that is not an array yields nothing. In the array only number 4 is whole: the
  // second entry has text for an identifier and the third has no tint.
  for (const Case& c : {Case{"not json", 0}, Case{"{\"id\": 1}", 0},
                        Case{R"([{"id":4,"due":100,"tint":[0,0.6,1,1]},{"id":"x"},{"id":5,"due":7}])", 1}}) {
    Log::Clear();
    Prefs::SetString("LocalNotifications_Pending", c.saved);
    NotificationScheduler s(Desktop(false));
    EXPECT_EQ(s.Pending().size(), c.kept) << c.saved;
    EXPECT_TRUE(Log::Contains("LocalNotifications_Pending")) << c.saved;
  }
}

TEST_F(Notifications, DelaysOutsideTheRangeAreClampedNotWrapped) {
  NotificationScheduler s(Desktop(false));
  struct Case {
    double delay;
    int64_t due;
  };
  // About 3.15 billion seconds, more than a 32-bit int can hold, hence the 64-bit first factor.
  const int64_t century = int64_t{100} * 365 * 86400;
  // Delays are rounded to the nearest second, so 0.4 becomes 0 and 1.6 becomes 2. Negative and
  // not-a-number delays mean now, and 1e300 stops at the century limit.
  for (const Case& c : {Case{-5, now_}, Case{std::nan(""), now_}, Case{0.4, now_}, Case{1.6, now_ + 2},
                        Case{1e300, now_ + century}}) {
    const int id = s.Schedule(Request(c.delay));
    const auto& pending = s.Pending();
    // Looked up by identifier because the list is ordered by due moment, so a new reminder need
    // not be last.
    const auto it = std::find_if(pending.begin(), pending.end(), [id](const auto& n) { return n.id == id; });
    ASSERT_NE(it, pending.end());
    EXPECT_EQ(it->due, c.due) << c.delay;
  }
}

TEST_F(Notifications, AnUnknownSmallIconFallsBackToTheFirstWithAWarning) {
  NotificationScheduler s(Desktop(false));
  NotificationRequest r = Request(1);
  r.smallIcon = 7;
  s.Schedule(r);
  EXPECT_EQ(s.Pending()[0].smallIcon, 0);
  EXPECT_TRUE(Log::Contains("small icon 7"));
  // 0.6f widened to double is about 0.600000024; the rounding must give back exactly 0.6.
  EXPECT_EQ(NotificationScheduler::RoundedTint({0.f, 0.6f, 1.f, 1.f}), (std::array<double, 4>{0, 0.6, 1, 1}));
}

// A desktop whose every call hangs until the test lets go, as a stuck D-Bus service or session manager
// does for up to 25 s a call. Where a call holds the caller, a watchdog lets go after 3 s, so the test
// fails by its measure instead of hanging.
class HungDesktop {
 public:
  HungDesktop()
      : watchdog_([this] {
          // Waits on the same future as the desktop calls, so an early Release wakes it at once
          // instead of after the full 3 s.
          if (released_.wait_for(std::chrono::seconds(3)) == std::future_status::timeout) Release();
        }) {}
  ~HungDesktop() {
    // Release comes before the join, which would otherwise wait out the rest of the 3 s.
    Release();
    watchdog_.join();
  }
  void Release() {
    // The test, the destructor and the watchdog may each get here, and setting a promise twice
    // throws. The atomic exchange lets only the first caller through.
    if (!opened_.exchange(true)) gate_.set_value();
  }
  NotificationScheduler::Delivery Delivery() const {
    // Each function holds its own copy of the shared future, so it does not depend on this
    // object's lifetime.
    return {[gate = released_](const Argv&) {
              gate.wait();
              return 0;
            },
            [gate = released_](const PendingNotification&) {
              gate.wait();
              return true;
            }};
  }

 private:
  std::promise<void> gate_;
  std::shared_future<void> released_ = gate_.get_future().share();
  std::atomic<bool> opened_{false};
  // Declared last because members are built in order: the thread starts at once and uses the three
  // above.
  std::thread watchdog_;
};

TEST_F(Notifications, AServiceThatNeverAnswersHoldsNoFrame) {
  // This reminder is due 3600 s after the starting clock and marked as registered, so the
  // constructor has a registration to repeat while the desktop hangs.
  Prefs::SetString("LocalNotifications_Pending",
                   R"([{"id":3,"due":1798131600,"tint":[0,0.6,1,1],"session":true}])");
  HungDesktop desktop;
  double longest = 0;
  const auto frame = [&longest](const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    longest =
        std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  };
  std::optional<NotificationScheduler> s;
  frame([&] { s.emplace(desktop.Delivery()); });  // boot: the session-manager registration again
  frame([&] {
    for (int i = 0; i < 10; ++i) s->Cancel(s->Schedule(Request(86400.0 * (i + 1))));
    // These fall due 0 to 9 s from now, so all ten come due during the 20 one-second frames below,
    // while no call has been answered.
    for (int i = 0; i < 10; ++i) s->Schedule(Request(i));
  });
  for (int i = 0; i < 20; ++i) {
    now_ += 1;
    frame([&] { s->Update(); });
  }
  EXPECT_LT(longest, 0.050) << "seconds in the longest frame";
  desktop.Release();
  // The first Flush takes in the answers held up so far, Update then acts on the reminders that
  // are due, and the second Flush waits for whatever that started.
  s->Flush();
  s->Update();
  s->Flush();
  // The one left is the saved reminder: only 20 of its 3600 s have passed.
  EXPECT_EQ(s->Pending().size(), 1u) << "what fell due was shown once the service answered";
}

TEST_F(Notifications, AReminderThatCannotBeShownIsKeptAndTriedAgainAtTheNextStart) {
  bool desktopUp = false;
  int tries = 0;
  // There is no command runner, so showing is the game's job. The flag is captured by reference,
  // which lets the same delivery fail for the first scheduler and succeed for the next.
  const NotificationScheduler::Delivery delivery{{}, [&](const PendingNotification&) {
                                                   ++tries;
                                                   return desktopUp;
                                                 }};
  {
    NotificationScheduler s(delivery);
    s.Schedule(Request(5, "kept"));
    now_ += 5;
    for (int frame = 0; frame < 3; ++frame) {
      s.Update();
      s.Flush();
    }
    ASSERT_EQ(s.Pending().size(), 1u);
    // Three frames pass with the reminder due, yet only the first may try it.
    EXPECT_EQ(tries, 1) << "not retried every frame";
    EXPECT_TRUE(Log::Contains("could not be shown; it is kept"));
  }
  desktopUp = true;
  NotificationScheduler next(delivery);
  ASSERT_EQ(next.Pending().size(), 1u);
  next.Update();
  next.Flush();
  EXPECT_TRUE(next.Pending().empty());
  EXPECT_EQ(tries, 2);
}

TEST_F(Notifications, SavedMembersOfTheWrongTypeOrRangeSkipTheirReminderOnly) {
  const std::string good = R"({"id":4,"due":100,"tint":[0,0.6,1,1]})";
  // Each text damages one member: a wrong type, a fraction, a negative identifier or a number too
  // large. The identifier 1099511627776 is 2 to the 40th and would become 0 if cut to 32 bits; the
  // largest due is one less than 2 to the 64th, beyond a signed 64-bit number.
  for (const char* damaged :
       {R"({"id":5,"due":100,"tint":[0,0.6,1,1],"icon":"x"})",
        R"({"id":5,"due":100,"tint":[0,0.6,1,1],"title":5})",
        R"({"id":5,"due":100,"tint":[0,0.6,1,1],"session":"yes"})",
        R"({"id":5,"due":100,"tint":[0,0.6,1,1],"message":[]})",
        R"({"id":1099511627776,"due":100,"tint":[0,0.6,1,1]})", R"({"id":1.5,"due":100,"tint":[0,0.6,1,1]})",
        R"({"id":5,"due":"soon","tint":[0,0.6,1,1]})",
        R"({"id":5,"due":18446744073709551615,"tint":[0,0.6,1,1]})",
        R"({"id":-5,"due":100,"tint":[0,0.6,1,1]})"}) {
    Log::Clear();
    Prefs::SetString("LocalNotifications_Pending", "[" + good + "," + damaged + "]");
    NotificationScheduler s(Desktop(false));
    ASSERT_EQ(s.Pending().size(), 1u) << damaged;
    EXPECT_EQ(s.Pending()[0].id, 4) << damaged;
    EXPECT_TRUE(Log::Contains("skipping a damaged saved reminder")) << damaged;
  }
}

TEST_F(Notifications, TheWarningForADeeplyNestedEntryQuotesABoundedPrefix) {
  const size_t depth = 1000000;
  // The outer array has a single entry, nested a million levels deep and two million characters
  // long. Quoting it whole would put all of that in the log.
  Prefs::SetString("LocalNotifications_Pending",
                   "[" + std::string(depth, '[') + std::string(depth, ']') + "]");
  Log::Clear();
  NotificationScheduler s(Desktop(false));
  EXPECT_TRUE(s.Pending().empty());
  size_t longest = 0;
  for (const std::string& line : Log::Lines()) longest = std::max(longest, line.size());
  EXPECT_TRUE(Log::Contains("skipping a damaged saved reminder"));
  EXPECT_LT(longest, 1000u);
}

TEST_F(Notifications, TheNextIdentifierNeverOverflowsNorRepeats) {
  // Only eight numbers are left from here up to 2147483647, so twenty requests must pass the limit
  // and go on with positive numbers not yet used.
  Prefs::SetInt("LocalNotifications_NextId", 2147483640);
  NotificationScheduler s(Desktop(false));
  std::set<int> ids;
  for (int i = 0; i < 20; ++i) {
    const int id = s.Schedule(Request(60 + i));
    EXPECT_GT(id, 0);
    EXPECT_TRUE(ids.insert(id).second) << id << " handed out twice";
  }
  EXPECT_TRUE(ids.count(2147483647)) << "the largest identifier is used before starting over";
}

// The page has no delivery thread: each desktop call runs as it is handed over, on the caller's thread,
// and the scheduler takes its answer in at the next frame, as it would take the thread's.
TEST_F(Notifications, WithoutThreadsEachDesktopCallRunsOnTheCallerAndIsAnsweredAtTheNextUpdate) {
  std::vector<std::thread::id> callers;
  bool sessionManager = true;
  NotificationScheduler s({[&](const Argv& argv) {
                             callers.push_back(std::this_thread::get_id());
                             commands_.push_back(argv);
                             return sessionManager ? 0 : 1;
                           },
                           [&](const PendingNotification& n) {
                             callers.push_back(std::this_thread::get_id());
                             shown_.push_back(n.title);
                             return true;
                           }},
                          WorkMode::MainThread);
  const int registered = s.Schedule(Request(60, "registered"));
  EXPECT_EQ(CommandsStarting("systemd-run").size(), 1u) << "registered before Schedule returned";
  EXPECT_TRUE(s.Pending()[0].inFlight) << "the answer waits for the next frame";
  s.Update();
  // Schedule made the call itself but left its answer waiting; this Update is what took it in and
  // marked the reminder as handed over.
  EXPECT_FALSE(s.Pending()[0].inFlight);
  EXPECT_TRUE(s.Pending()[0].atSessionManager);
  s.Cancel(registered);
  EXPECT_EQ(CommandsStarting("systemctl").back(),
            (Argv{"systemctl", "--user", "stop", NotificationScheduler::UnitName(registered) + ".timer"}));

  // A refused registration leaves the reminder to the game, which shows it in the frame it falls due.
  sessionManager = false;
  s.Schedule(Request(5, "shown"));
  s.Update();
  EXPECT_FALSE(s.Pending()[0].atSessionManager);
  now_ += 5;
  // Shows the reminder inside this call, but its answer is again left for the next Update. Until
  // then it stays in the list, and it must not be shown a second time.
  s.Update();
  EXPECT_EQ(shown_, std::vector<std::string>{"shown"});
  ASSERT_EQ(s.Pending().size(), 1u) << "forgotten once the answer is in";
  s.Update();
  EXPECT_TRUE(s.Pending().empty());
  EXPECT_EQ(shown_.size(), 1u) << "shown once";
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(callers.empty());
  for (std::thread::id caller : callers) EXPECT_EQ(caller, std::this_thread::get_id());
}

}  // namespace
}  // namespace ss
