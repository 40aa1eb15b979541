// The page is served by any static host, without the isolation headers that shared memory needs, so
// it has one thread: the platform's workers run on it, between and across frames.
#include "engine/platform/BackgroundJob.h"

namespace ss {

WorkMode TargetWorkMode() { return WorkMode::MainThread; }

}  // namespace ss
