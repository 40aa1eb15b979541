/*
 * Starts a program without a shell and waits for it with a time limit. RunCommand builds the
 * argument array, points the child's three standard streams at /dev/null and spawns it, then hands
 * the process id to WaitFor, which polls until the child ends or the deadline passes. The caller's
 * thread is blocked throughout.
 */
#include "engine/platform/CommandRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

namespace ss {
namespace {

// Waits for `child` until `deadline`; the exit code, or -1 for a signal or a time-out (the child is killed).
int WaitFor(pid_t child, std::chrono::steady_clock::time_point deadline) {
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0 && errno != EINTR) return -1;
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(child, SIGKILL);
      // SIGKILL does not remove the process entry, so this blocking wait reaps the child, which
      // would otherwise stay a zombie.
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace

int RunCommand(const std::vector<std::string>& argv, double timeoutSeconds) {
  if (argv.empty()) return -1;
  // posix_spawnp takes mutable char pointers, so args points into these copies, which must stay
  // unchanged until the spawn.
  std::vector<std::string> copies = argv;
  std::vector<char*> args;
  for (std::string& a : copies) args.push_back(a.data());
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int rc = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  const auto timeout = std::chrono::duration<double>(timeoutSeconds);
  return WaitFor(child, std::chrono::steady_clock::now() +
                            std::chrono::duration_cast<std::chrono::steady_clock::duration>(timeout));
}

}  // namespace ss
