#pragma once
// Local reminders: scheduled for a calendar moment, kept in the preference store, shown by the desktop.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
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
  /// Unique across launches, never reused, >= 1.
  int id = 0;
  std::string title;
  std::string message;
  /// Seconds since the epoch at which it is due.
  int64_t due = 0;
  Vec4 tint{1.f};
  int smallIcon = 0;
  /// Registered with the user's session manager, which shows it even while the game is closed.
  bool atSessionManager = false;
};

/// The local-notification scheduler: keeps pending reminders in the preference store (so they survive a
/// restart), shows those that fall due while the game runs, and where the user's session manager is
/// reachable also registers each one there. Main thread only.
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
  explicit NotificationScheduler(Delivery delivery);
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
  /// Once a frame: shows and forgets the reminders that are due by WallClock::Now().
  void Update();
  /// The pending reminders, by due moment, then by identifier.
  const std::vector<PendingNotification>& Pending() const { return pending_; }

  /// The desktop icon name of built-in small icon `index` (0 for an unknown index).
  static const char* SmallIconName(int index);
  /// `tint` as [r, g, b, a], each rounded to three decimals (0.6f becomes 0.6, not 0.6000000238).
  static std::array<double, 4> RoundedTint(Vec4 tint);
  /// The session manager's unit name of reminder `id` (without ".timer").
  static std::string UnitName(int id);

 private:
  void Load();
  void Save() const;
  int NextId();
  bool SessionManagerReachable();
  static std::vector<std::string> RegistrationCommand(const PendingNotification& n);
  int RunAtSessionManager(const std::vector<std::string>& argv);
  bool RegisterWithSessionManager(const PendingNotification& n);
  void Show(const PendingNotification& n);

  Delivery delivery_;
  std::vector<PendingNotification> pending_;
  enum class Reach { Unknown, Yes, No } reach_ = Reach::Unknown;
};

}  // namespace ss

// Saved keys: "LocalNotifications_NextId" (int) and "LocalNotifications_Pending" (a JSON array of the pending
// reminders). A reminder registered with the session manager is left to it when it falls due, so it is
// never shown twice; the game shows the others itself. Session-manager timers live as long as the user's
// session: after a reboot only the ones the game shows remain.
