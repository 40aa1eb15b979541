// The browser's C library leaves out calls that have no meaning in a page: it starts no programs, pins
// no cores and loads no shared modules. Each answers as a system without the feature does, so the
// callers take the paths they already have for that. The page has one thread and no shared memory (any
// static host serves it), so it reports one core: work split by core count stays on the main thread.
#include <dlfcn.h>
#include <errno.h>
#include <link.h>
#include <sched.h>
#include <spawn.h>

extern "C" {

int sched_getaffinity(pid_t, size_t, cpu_set_t*) { return 0; }

int __sched_cpucount(size_t, const cpu_set_t*) { return 1; }

int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                 char* const[], char* const[]) {
  return ENOSYS;
}

// The C library's own, which dlerror reports.
void __dl_seterr(const char* format, ...);

void* dlopen(const char*, int) {
  __dl_seterr("%s", "the browser loads no shared modules");
  return nullptr;
}

void* dlsym(void*, const char*) { return nullptr; }

int dlclose(void*) { return 0; }

int dl_iterate_phdr(int (*)(struct dl_phdr_info*, size_t, void*), void*) { return 0; }
}
