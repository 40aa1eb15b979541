#include "game/shell/DownloadLevels.h"

#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/NotificationScheduler.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Light.h"
#include "game/shell/ReminderStyle.h"
#include "game/state/Global_Variable.h"

namespace ss {
namespace {

// With one identifier lost, its reminder can be told only by its content: every boot reminder that no
// saved key names is withdrawn, so that no day gets two.
void CancelUnnamedReminders(NotificationScheduler& scheduler, int reminders) {
  std::set<int> named;
  for (int i = 0; i < reminders; ++i) {
    const std::string key = Global_Variable::NotificationKey(i);
    if (Prefs::HasKey(key)) named.insert(Prefs::GetInt(key, 0));
  }
  std::vector<int> unnamed;
  for (const PendingNotification& n : scheduler.Pending())
    if (n.title == DeviceInfo::AppName() && n.message.empty() && !named.count(n.id)) unnamed.push_back(n.id);
  for (int id : unnamed) scheduler.Cancel(id);
}

}  // namespace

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
      else {
        Log::Warn("saved \"" + key +
                  "\" is not a reminder identifier; withdrawing the reminders no key names, scheduling anew");
        CancelUnnamedReminders(scheduler, kReminders);
      }
    }
    seconds += 86400;
    const int id = scheduler.Schedule(
        {static_cast<double>(seconds), DeviceInfo::AppName(), "", reminder::kTint, reminder::kSmallIcon});
    Prefs::SetInt(key, id);
  }
}

}  // namespace ss
