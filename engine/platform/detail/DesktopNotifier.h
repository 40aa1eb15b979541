#pragma once
// The desktop notification service (libnotify over D-Bus); only the notification scheduler uses it.
#include <string>

namespace ss::detail {

/// Shows one notification now under the application name `app`; false, logged once per run, when the
/// service is not reachable (no session bus, no notification daemon).
bool ShowDesktopNotification(const std::string& app, const std::string& title, const std::string& message,
                             const std::string& iconName);

}  // namespace ss::detail
