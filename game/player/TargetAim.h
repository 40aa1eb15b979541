#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace ss {

/// The attack marker: lies flat on the floor under the guard the player attacks and spins; hides its
/// own object once that guard is gone or the level is over.
class TargetAim : public Component {
 public:
  /// Height of the marker above the floor, units; the same under every guard.
  static constexpr float kHeight = 0.05f;
  /// Spin about the marker's own up axis, degrees per second.
  static constexpr float kSpin = 500.f;

  Ref<GameObject> target;  // the guard to mark; written by the player controllers
  Vec3 po{0.f};            // the marker's position in this frame

  /// Every frame while shown: follows the target on the floor and spins, or hides the marker.
  void Update() override;
};

}  // namespace ss
