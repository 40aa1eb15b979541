#pragma once
// Local reminders: scheduled for a calendar moment, kept in the preference store, shown by the desktop.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/BackgroundJob.h"
#include "engine/platform/CommandRunner.h"

namespace ss {

/// What to remind of and when.
struct NotificationRequest {
  /// Seconds from now until it is due [limit: 0 .. 100 years, clamped; rounded to whole seconds].
  double delaySeconds = 0.0;
  std::string title;
  std::string message;
  /// Colour of the small icon, RGBA 0..1.
  Vec4 tint{1.f};
  /// Which built-in small icon (0 .. kSmallIconCount - 1; others fall back to 0).
  int smallIcon = 0;
};

/// A scheduled reminder that has not been shown or cancelled yet.
struct PendingNotification {
  /// Unique among pending reminders and across launches, >= 1; reused only once all 2^31 - 1 ran out.
  int id = 0;
  std::string title;
  std::string message;
  /// Seconds since the epoch at which it is due.
  int64_t due = 0;
  Vec4 tint{1.f};
  int smallIcon = 0;
  /// Registered with the user's session manager, which shows it even while the game is closed.
  bool atSessionManager = false;
  /// Its registration or show is under way on the delivery thread (not saved).
  bool inFlight = false;
  /// Its show failed this run; it is kept and tried again at the next start (not saved).
  bool showFailed = false;
};

/// The local-notification scheduler: keeps pending reminders in the preference store (so they survive a
/// restart), shows those that fall due while the game runs, and where the user's session manager is
/// reachable also registers each one there. Main thread only; every call to the desktop (session-manager
/// commands, showing) runs on a delivery thread of its own, so a service that hangs never holds a frame.
/// In MainThread mode (a target without threads, whose calls never block) each call runs as it is
/// handed over, and its answer is taken in at the next Update as the thread's would be.
class NotificationScheduler {
 public:
  /// Shows one reminder on the desktop now; returns whether it was shown.
  using Shower = std::function<bool(const PendingNotification&)>;
  /// How reminders leave the game: `run` starts session-manager commands (empty: none is used), `show`
  /// puts a due reminder on screen (empty: it is only logged).
  struct Delivery {
    CommandRunner run;
    Shower show;
  };

  /// Number of built-in small icons.
  static constexpr int kSmallIconCount = 3;

  /// A scheduler over the current preference store, loading the reminders saved there.
  explicit NotificationScheduler(Delivery delivery, WorkMode mode = TargetWorkMode());
  /// Lets the delivery thread finish what it was handed, waiting at most kExitWaitSeconds.
  ~NotificationScheduler();
  NotificationScheduler(const NotificationScheduler&) = delete;
  NotificationScheduler& operator=(const NotificationScheduler&) = delete;
  /// Longest wait at destruction for delivery steps still queued, in seconds.
  static constexpr double kExitWaitSeconds = 1.0;
  /// The desktop's services: libnotify over D-Bus, and systemd-run --user where it answers.
  static std::unique_ptr<NotificationScheduler> ForDesktop();
  /// No desktop at all (headless runs, tests): reminders are kept and logged when due, never shown.
  static std::unique_ptr<NotificationScheduler> Quiet();

  /// The scheduler in use; a Quiet() one is installed first when none is.
  static NotificationScheduler& Main();
  /// Makes `scheduler` the one Main() returns, taking ownership; null removes it. Returns the old one.
  static std::unique_ptr<NotificationScheduler> Install(std::unique_ptr<NotificationScheduler> scheduler);

  /// Schedules a reminder due `request.delaySeconds` from WallClock::Now(); returns its identifier.
  int Schedule(const NotificationRequest& request);
  /// Withdraws reminder `id`; nothing happens for an unknown, cancelled or already shown one.
  void Cancel(int id);
  /// Once a frame, never waiting: takes in the delivery thread's answers, and hands it the reminders due
  /// by WallClock::Now(); a reminder is forgotten once shown, and kept when it cannot be.
  void Update();
  /// Waits until the delivery thread has finished everything handed to it, then takes in its answers;
  /// for tests and tools, never called in a frame.
  void Flush();
  /// The pending reminders, by due moment, then by identifier.
  const std::vector<PendingNotification>& Pending() const { return pending_; }

  /// The desktop icon name of built-in small icon `index` (0 for an unknown index).
  static const char* SmallIconName(int index);
  /// `tint` as [r, g, b, a], each rounded to three decimals (0.6f becomes 0.6, not 0.6000000238).
  static std::array<double, 4> RoundedTint(Vec4 tint);
  /// The session manager's unit name of reminder `id` (without ".timer").
  static std::string UnitName(int id);

 private:
  struct Courier;
  using Answer = std::function<void(NotificationScheduler&)>;

  void Load();
  void Save() const;
  int NextId();
  static std::vector<std::string> RegistrationCommand(const PendingNotification& n);
  PendingNotification* Find(int id);
  void Hand(std::function<Answer(Courier&)> step);
  void TakeAnswers();
  void Registered(int id, bool atSessionManager);
  void ShowDue(PendingNotification& n);
  void Shown(int id, bool shown);

  std::shared_ptr<Courier> courier_;
  WorkMode mode_;
  bool canRun_ = false, canShow_ = false;
  std::vector<PendingNotification> pending_;
};

}  // namespace ss

// Saved keys: "LocalNotifications_NextId" (int) and "LocalNotifications_Pending" (a JSON array of the pending
// reminders). A reminder registered with the session manager is left to it when it falls due, so it is
// never shown twice; the game shows the others itself. Session-manager timers live as long as the user's
// session: after a reboot only the ones the game shows remain.
