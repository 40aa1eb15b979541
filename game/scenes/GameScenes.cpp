#include "game/scenes/GameScenes.h"

#include "engine/core/SceneManager.h"

namespace ss {

void RegisterGameScenes() {
  SceneManager::Register("HomeScene", BuildHomeScene);
  SceneManager::Register("PlayScene", BuildPlayScene);
}

}  // namespace ss
