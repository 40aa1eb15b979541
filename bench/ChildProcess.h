#pragma once
// Shared by the benchmark programs: a measurement run in a fresh child process, optionally pinned to a
// few cores, so that no run carries another's memory, warm caches or started threads.
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <type_traits>

namespace bench {

/// Pins the calling process to the first `cores` CPUs it may use; false when it has fewer.
inline bool PinToCores(int cores) {
  cpu_set_t allowed, pinned;
  CPU_ZERO(&pinned);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  int taken = 0;
  for (int c = 0; c < CPU_SETSIZE && taken < cores; ++c)
    if (CPU_ISSET(c, &allowed)) {
      CPU_SET(c, &pinned);
      ++taken;
    }
  return taken == cores && sched_setaffinity(0, sizeof pinned, &pinned) == 0;
}

/// Runs `measure` in a forked child, pinned to `cores` CPUs when cores > 0, and returns what it returned
/// (a plain struct); a value-initialised result when the child could not run or pin.
template <typename F>
auto InChild(F measure, int cores = 0) -> decltype(measure()) {
  using Result = decltype(measure());
  static_assert(std::is_trivially_copyable_v<Result>, "the result crosses a pipe");
  Result result{};
  int fds[2];
  if (pipe(fds) != 0) return result;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    if (cores <= 0 || PinToCores(cores)) {
      const Result r = measure();
      (void)!write(fds[1], &r, sizeof r);
    }
    _exit(0);
  }
  close(fds[1]);
  if (child > 0) {
    if (read(fds[0], &result, sizeof result) != static_cast<ssize_t>(sizeof result)) result = Result{};
    waitpid(child, nullptr, 0);
  }
  close(fds[0]);
  return result;
}

}  // namespace bench
