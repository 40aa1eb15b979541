// The page runs without threads: every tile builds on the calling thread, whatever the setting.
#include "engine/nav/detail/NavBuildCores.h"

namespace ss::detail {

int NavBuildCores(int) { return 1; }

}  // namespace ss::detail
