#include <sched.h>

#include <thread>

#include "engine/nav/detail/NavBuildCores.h"

namespace ss::detail {

int NavBuildCores(int setting) {
  if (setting > 0) return setting;
  // The cores this process may run on, not the machine's: a pinned or container-limited process gains
  // nothing from more threads and loses their start-up.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  return sched_getaffinity(0, sizeof allowed, &allowed) == 0
             ? CPU_COUNT(&allowed)
             : static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace ss::detail
