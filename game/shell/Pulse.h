#pragma once
#include "engine/core/Component.h"

namespace ss {

/// Breathes its object's scale for show (a glow behind a reward): 1 .. 1 + amount and back, every
/// `period` seconds.
class Pulse : public Component {
 public:
  /// Extra scale at the peak [limit: >= 0].
  float amount = 0.08f;
  /// Seconds per breath [limit: > 0].
  float period = 1.6f;

  void Update() override;

 private:
  float phase_ = 0.f;
};

}  // namespace ss
