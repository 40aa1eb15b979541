#pragma once
#include <string>
#include <vector>

#include "engine/platform/Config.h"
#include "engine/platform/UrlOpener.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/ProbeServer.h"

namespace ss::test {

// What a rate flow meets outside the game: a loopback probe that answers or is refused, a store
// address, and an opener that records instead of opening. "RateDone" starts at 0.
class RateWorld {
 public:
  explicit RateWorld(bool answers) : server_(answers) {
    Config::Main().Set("probeUrl", server_.url());
    Config::Main().Set("storeUrlPrefix", kStorePrefix);
    UrlOpener::SetHandler([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    Prefs::SetInt("RateDone", 0);
  }
  ~RateWorld() { UrlOpener::SetHandler(nullptr); }
  RateWorld(const RateWorld&) = delete;
  RateWorld& operator=(const RateWorld&) = delete;

  // The store page the game should open for its own package.
  static std::string StorePage() { return kStorePrefix + Config::Main().Get(Config::Key::PackageId); }

  std::vector<std::string> opened;

 private:
  static constexpr const char* kStorePrefix = "https://store.example/details?id=";
  ProbeServer server_;
};

}  // namespace ss::test
