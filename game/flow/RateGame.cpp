#include "game/flow/RateGame.h"

#include "engine/net/HttpClient.h"
#include "engine/platform/Config.h"
#include "engine/platform/UrlOpener.h"
#include "game/state/Global_Variable.h"

namespace ss {

Sequence CheckInternet_For_RateGame() {
  // Reachability needs the status only; a body could be anything the network hands back.
  auto probe = HttpClient::Main().Get(Config::Main().Get(Config::Key::ProbeUrl), HttpOptions{.noBody = true});
  while (!probe->IsDone()) co_await NextFrame{};
  if (!probe->Failed()) Global_Variable::SetRateDone();
  UrlOpener::Open(Config::Main().Get(Config::Key::StoreUrlPrefix) +
                  Config::Main().Get(Config::Key::PackageId));
}

}  // namespace ss
