/*
 * Checks a web address and passes it to the installed handler or, when there is none, to xdg-open
 * in a child process. Open is the checked way in; LaunchSystemOpener itself does not test the
 * address.
 */
#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace ss {

namespace {

UrlOpener::Handler& CurrentHandler() {
  static UrlOpener::Handler handler;
  return handler;
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool UrlOpener::IsOpenable(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else {
    return false;
  }
  if (rest.empty() || rest.front() == '/') return false;
  // As unsigned char, bytes from 0x80 up stay above 0x20; as negative chars they would be refused
  // as control bytes.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool UrlOpener::Open(const std::string& url) {
  if (!IsOpenable(url)) {
    Log::Warn("refusing to open '" + url +
              "': only http:// and https:// addresses with a host can be opened");
    return false;
  }
  const Handler& handler = CurrentHandler();
  return handler ? handler(url) : LaunchSystemOpener(url);
}

void UrlOpener::SetHandler(Handler handler) { CurrentHandler() = std::move(handler); }

bool UrlOpener::LaunchSystemOpener(const std::string& url) {
  // argv needs writable char pointers, hence local copies, which must live until the spawn call
  // returns.
  std::string program = "xdg-open";
  std::string argument = url;
  std::vector<char*> argv = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  int rc = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (rc != 0) {
    Log::Warn("cannot open " + url + ": starting xdg-open failed (" + std::strerror(rc) +
              "); install xdg-utils to open addresses");
    return false;
  }
  std::thread([child] {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  // True means the program was started; its exit status is not looked at.
  return true;
}

}  // namespace ss
