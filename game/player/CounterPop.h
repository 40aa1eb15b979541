#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace ss {

/// A coin counter's pop: each time it is enabled again its object swells and settles back to its own
/// scale. The landing coin restarts it by disabling and re-enabling it.
class CounterPop : public Component {
 public:
  /// Seconds the pop lasts.
  static constexpr float kDuration = 0.3f;
  /// Extra scale at the height of the pop (0.3: 130 %).
  static constexpr float kSwell = 0.3f;

  /// Remembers the resting scale.
  void Awake() override;
  /// Restarts the pop (not on the first enable, so a counter does not pop as its scene appears).
  void OnEnable() override;
  /// Back to the resting scale.
  void OnDisable() override;
  /// Advances the pop.
  void Update() override;

 private:
  float elapsed_ = kDuration;
  bool enabledBefore_ = false;
  Vec3 rest_{1.f};
};

}  // namespace ss
