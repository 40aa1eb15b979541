#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace ss {

/// The play scene's controller as the level generator sees it: the generator tells it when the level it
/// built is ready, without knowing the game flow above it.
class LevelOpener {
 public:
  virtual ~LevelOpener() = default;
  /// The level is built: fades the loading `cover` out.
  virtual void LiftCover(Ref<GameObject> cover) = 0;
  /// 0.2 s after the cover began to lift: play may begin.
  virtual void OpenPlay() = 0;
};

}  // namespace ss
