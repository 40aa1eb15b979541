// The page opens the address in a new tab that cannot reach back into the game's page.
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

extern "C" int shadowstep_open_url(const char* url);

namespace ss {

bool UrlOpener::LaunchSystemOpener(const std::string& url) {
  if (shadowstep_open_url(url.c_str())) return true;
  Log::Warn("cannot open " + url +
            ": the browser opens a new tab only right after a tap on the page; allow pop-ups for it");
  return false;
}

}  // namespace ss
