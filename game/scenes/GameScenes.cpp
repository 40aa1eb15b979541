#include "game/scenes/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "game/scenes/AdManagerObject.h"
#include "game/scenes/GameLayers.h"

namespace ss {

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
  SceneManager::Clear();
  RegisterGameScenes();
  return engine;
}

}  // namespace ss
