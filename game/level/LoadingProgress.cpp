/*
 * Turns the generator's placed and total counts into an x scale from 0 to 1 each frame, staying at
 * 0 without a generator or total.
 */
#include "game/level/LoadingProgress.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/level/LevelGenerator.h"

namespace ss {

void LoadingProgress::Update() {
  const LevelGenerator* g = LevelGenerator::Instance.get();
  const float share = g && g->totalObjects > 0 ? static_cast<float>(g->placedObjects) / g->totalObjects : 0.f;
  transform().SetLocalScale({std::clamp(share, 0.f, 1.f), 1.f, 1.f});
}

}  // namespace ss
