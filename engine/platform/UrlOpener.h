#pragma once
// Opens a web address outside the game (store page, privacy page) with the desktop's opener.
#include <functional>
#include <string>
#include <string_view>

namespace ss {

/// Hands http(s) addresses to a replaceable handler; the default launches xdg-open. Main thread only.
class UrlOpener {
 public:
  /// Receives an address that passed IsOpenable; returns whether it was handed on.
  using Handler = std::function<bool(const std::string&)>;

  /// True for an http:// or https:// address (scheme in any case) with a host and no spaces or control bytes.
  static bool IsOpenable(std::string_view url);
  /// Passes `url` to the handler; false, logged, for an address IsOpenable refuses or when the handler fails.
  static bool Open(const std::string& url);
  /// Replaces the handler (tests record addresses, headless runs only log); an empty function restores the
  /// default.
  static void SetHandler(Handler handler);
  /// The default handler: starts `xdg-open <url>` without a shell and without waiting; false, logged, when it
  /// cannot be started.
  static bool LaunchSystemOpener(const std::string& url);
};

}  // namespace ss

// The address is one argv entry of xdg-open, never shell text, so quotes or ';' in it cannot run anything.
// The child is reaped by a detached thread so no zombie remains and no SIGCHLD handler is needed.
