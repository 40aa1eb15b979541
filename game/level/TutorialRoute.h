#pragma once
#include "engine/core/Math.h"

namespace ss {

/// The part of a tutorial guard that walks a scripted route: the level generator hands it the route's end
/// as it places the guard, without knowing the tutorial above it.
class TutorialRoute {
 public:
  virtual ~TutorialRoute() = default;
  /// At placement, before the guard's first frame: where its route ends.
  virtual void SetRouteEnd(const Vec3& end) = 0;
};

}  // namespace ss
