// The page asks through the browser's own prompt; the browser keeps the answer.
#include "engine/platform/NotificationPermission.h"

#include <utility>

extern "C" void shadowstep_ask_notification_permission();

namespace ss {

void NotificationPermission::Ask() {
  // A prompt the player closed without answering is not put to them again in this visit.
  static bool asked = false;
  if (std::exchange(asked, true)) return;
  shadowstep_ask_notification_permission();
}

}  // namespace ss
