#pragma once
// Opens a web address outside the game (store page, privacy page): the desktop's opener, or a new tab of
// the browser.
#include <functional>
#include <string>
#include <string_view>

namespace ss {

/// Hands http(s) addresses to a replaceable handler; the default is the target's launcher. Main thread only.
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
  /// The default handler: the desktop starts `xdg-open <url>` without a shell and without waiting, the page
  /// opens a new tab with no opener; false, logged, when it cannot (no xdg-open, a popup refused).
  static bool LaunchSystemOpener(const std::string& url);
};

}  // namespace ss

// The address is one argv entry of xdg-open, never shell text, so quotes or ';' in it cannot run anything.
// The child is reaped by a detached thread so no zombie remains and no SIGCHLD handler is needed.
