#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace ss {

/// A point of a tutorial route: a position with a rotation.
struct ScenePoint {
  Vec3 position{0.f};
  Quat rotation{1.f, 0.f, 0.f, 0.f};
};

/// The tutorial guards of one tutorial level: guard i starts at start[i - 1] and walks to end[i - 1].
struct AiPlayer_Tutorial_Po {
  std::vector<ScenePoint> start;
  std::vector<ScenePoint> end;
};

}  // namespace ss
