#pragma once
#include "engine/core/Component.h"

namespace ss {

/// The boot scene's manager: picks the shadow quality for the device, replaces the ten daily
/// reminders of the last launch with ten new ones, and loads "HomeScene" 5 s after its creation.
class DownloadLevels : public Component {
 public:
  /// Delay of the reminder being scheduled, in seconds; grows by 86400 per reminder.
  int seconds = 0;

  /// Below this much system memory (MiB) shadows are switched off.
  static constexpr int64_t kShadowMemoryMb = 2048;
  /// Number of daily reminders kept scheduled.
  static constexpr int kReminders = 10;
  /// Seconds the boot scene stays before "HomeScene" replaces it.
  static constexpr double kBootSeconds = 5.0;

  void Awake() override;
  /// Loads "HomeScene" in place of the boot scene (a plain load).
  void Loaded();

 private:
  void ReplaceReminders();
};

}  // namespace ss
