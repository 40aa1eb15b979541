/*
 * Starts libnotify on demand, builds a notification for the call and asks the desktop service to
 * show it; both failure paths return false and share one warning flag, so after the first failure
 * later ones are not logged.
 */
#include "engine/platform/detail/DesktopNotifier.h"

#include <libnotify/notify.h>

#include <memory>

#include "engine/core/Log.h"

namespace ss::detail {
namespace {

struct ObjectUnref {
  void operator()(NotifyNotification* n) const { g_object_unref(G_OBJECT(n)); }
};

void WarnOnce(const std::string& why) {
  static bool warned = false;
  if (warned) return;
  warned = true;
  Log::Warn("desktop notifications are not available (" + why +
            "); reminders are kept but not shown. A desktop session with a notification daemon shows them");
}

}  // namespace

bool ShowDesktopNotification(const std::string& app, const std::string& title, const std::string& message,
                             const std::string& iconName) {
  // A failed start is tried again on the next call; once started, libnotify keeps the first `app`
  // name.
  if (!notify_is_initted() && !notify_init(app.c_str())) {
    WarnOnce("libnotify could not start");
    return false;
  }
  std::unique_ptr<NotifyNotification, ObjectUnref> n(
      notify_notification_new(title.c_str(), message.c_str(), iconName.c_str()));
  GError* error = nullptr;
  if (!notify_notification_show(n.get(), &error)) {
    WarnOnce(error ? error->message : "no reason given");
    if (error) g_error_free(error);
    return false;
  }
  return true;
}

}  // namespace ss::detail
