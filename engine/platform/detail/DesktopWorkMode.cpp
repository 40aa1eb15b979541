/*
 * Makes worker threads the desktop's mode for background work.
 */
#include "engine/platform/BackgroundJob.h"

namespace ss {

WorkMode TargetWorkMode() { return WorkMode::Threads; }

}  // namespace ss
