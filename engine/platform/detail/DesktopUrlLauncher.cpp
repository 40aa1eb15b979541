// The address is one argv entry of xdg-open, never shell text, so quotes or ';' in it cannot run anything.
// The child is reaped by a detached thread so no zombie remains and no SIGCHLD handler is needed.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

extern char** environ;

namespace ss {

bool UrlOpener::LaunchSystemOpener(const std::string& url) {
  std::string program = "xdg-open";
  std::string argument = url;
  std::vector<char*> argv = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  int rc = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    Log::Warn("cannot open " + url + ": starting xdg-open failed (" + std::strerror(rc) +
              "); install xdg-utils to open addresses");
    return false;
  }
  std::thread([child] {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace ss
