// The desktop's notification service shows reminders without asking the player.
#include "engine/platform/NotificationPermission.h"

namespace ss {

void NotificationPermission::Ask() {}

}  // namespace ss
