#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/player/FeedbackEffects.h"

namespace ss {

/// Jolts its object about its resting local position; the jolt dies away and the object comes back to
/// rest exactly.
class Shaker : public Component {
 public:
  /// Starts a jolt (a new one replaces the old, from the same resting place).
  void Shake(const ShakeLook& look);
  /// Whether a jolt is running.
  bool shaking() const { return left_ > 0.f; }
  /// After every frame's updates: the offset for this frame, or back to rest at the end.
  void LateUpdate() override;

 private:
  ShakeLook look_{0.f, 0.f};
  float left_ = 0.f;
  Vec3 rest_{0.f};
};

}  // namespace ss
