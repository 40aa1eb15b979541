// Which addresses may leave the game is decided here, for every target; the launchers in detail/ only
// hand an accepted address on.
#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"

namespace ss {

namespace {

// Built on first use, so it exists even if SetHandler runs during static initialisation elsewhere.
// While it is empty, Open uses LaunchSystemOpener.
UrlOpener::Handler& CurrentHandler() {
  static UrlOpener::Handler handler;
  return handler;
}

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
  // Read as unsigned so that UTF-8 bytes from 0x80 up pass; as signed chars they would be negative
  // and fail the <= 0x20 test.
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

}  // namespace ss
