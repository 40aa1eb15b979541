#pragma once
// Leave to show reminders, where the target asks the player for it (the browser); elsewhere none is needed.

namespace ss {

/// The player's leave to show reminders.
class NotificationPermission {
 public:
  /// Asks the player, at most once a run and only while no choice was made; a no-op where no leave is
  /// needed. Call it from a player's tap: browsers refuse or bury an ask that comes without one.
  static void Ask();
};

}  // namespace ss
