#include "game/scenes/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/Config.h"
#include "engine/runtime/Engine.h"
#include "game/home/HomeScene.h"
#include "game/scenes/AdManagerObject.h"
#include "game/scenes/GameLayers.h"

namespace ss {
namespace {
// The discard port on loopback: refused at once, so the ads fall back to their built-in ids.
constexpr const char* kNoAdServer = "http://127.0.0.1:9";
}  // namespace

void RegisterGameScenes() {
  ApplyGameLayerMatrix();
  SceneManager::Register("BootScene", BuildBootScene);
  SceneManager::Register("HomeScene", BuildHomeScene);
  SceneManager::Register("PlayScene", BuildPlayScene);
  RegisterAdsReport();
}

std::unique_ptr<Engine> StartUnattendedGame(uint64_t seed, RunMode mode) {
  EngineOptions options;
  options.mode = mode;
  options.inMemoryPrefs = true;
  options.seed = seed;
  options.assetsDir = SHADOWSTEP_ASSETS_DIR;
  auto engine = std::make_unique<Engine>(options);
  // Unattended runs ask no outside ad server; a test that wants one points this at its own loopback server.
  Config::Main().Set("adServerUrl", kNoAdServer);
  SceneManager::Clear();
  RegisterGameScenes();
  return engine;
}

}  // namespace ss
