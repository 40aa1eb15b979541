/*
 * Does the boot scene's work in Awake: it queues the scene change, sets the global shadow mode
 * from the device's memory and renews the reminders. Each reminder's identifier is saved in Prefs
 * under its own key, which is how the next launch finds and cancels it.
 */
#include "game/shell/DownloadLevels.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/NotificationScheduler.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Light.h"
#include "game/flow/Global_Variable.h"
#include "game/shell/ReminderStyle.h"

namespace ss {

void DownloadLevels::Awake() {
  Invoke("Loaded", kBootSeconds, [self = Ref<DownloadLevels>(this)] {
    if (self) self->Loaded();
  });
  Light::shadows = DeviceInfo::MemoryMegabytes() < kShadowMemoryMb ? ShadowMode::Off : ShadowMode::Hard;
  ReplaceReminders();
}

void DownloadLevels::Loaded() { SceneManager::LoadScene("HomeScene"); }

void DownloadLevels::ReplaceReminders() {
  NotificationScheduler& scheduler = NotificationScheduler::Main();
  for (int i = 0; i < kReminders; ++i) {
    const std::string key = Global_Variable::NotificationKey(i);
    if (Prefs::HasKey(key)) {
      // Our identifiers are positive whole numbers; anything else in the key cannot name a reminder.
      const int id = Prefs::GetInt(key, 0);
      if (id > 0)
        scheduler.Cancel(id);
      else
        Log::Warn("saved \"" + key + "\" is not a reminder identifier; nothing to cancel, scheduling anew");
    }
    // Raised before use, so from a start of 0 the first reminder is due after 86400 s and the
    // tenth after 864000 s.
    seconds += 86400;
    const int id = scheduler.Schedule(
        {static_cast<double>(seconds), DeviceInfo::AppName(), "", reminder::kTint, reminder::kSmallIcon});
    Prefs::SetInt(key, id);
  }
}

}  // namespace ss
