// The browser's C library leaves out calls that have no meaning in a page: it starts no programs, pins
// no cores and loads no shared modules. Each answers as a system without the feature does, so the
// callers take the paths they already have for that.
#include <errno.h>
#include <link.h>
#include <sched.h>
#include <spawn.h>

extern "C" {

int sched_getaffinity(pid_t, size_t, cpu_set_t*) {
  errno = ENOSYS;
  return -1;
}

int __sched_cpucount(size_t, const cpu_set_t*) { return 1; }

int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                 char* const[], char* const[]) {
  return ENOSYS;
}

int dl_iterate_phdr(int (*)(struct dl_phdr_info*, size_t, void*), void*) { return 0; }
}
