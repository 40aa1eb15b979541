// In the browser a reminder is a Web Notification, shown only while the page is open and only once the
// player has allowed them; permission is asked at the first bonus claim, never at load.
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/detail/DesktopNotifier.h"

extern "C" int shadowstep_show_notification(const char* app, const char* title, const char* body);

namespace ss::detail {

bool ShowDesktopNotification(const std::string& app, const std::string& title, const std::string& message,
                             const std::string& iconName) {
  (void)iconName;
  const int shown = shadowstep_show_notification(app.c_str(), title.c_str(), message.c_str());
  static bool warned = false;
  if (!shown && !warned) {
    warned = true;
    Log::Warn("reminders need the page's notification permission; this one is not shown");
  }
  return shown != 0;
}

}  // namespace ss::detail
