#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ss {

class AiPlayerController;

/// Which of the guard's two wall flags a sensor writes.
enum Direction { right = 0, left = 1 };

/// A guard's wall sensor on a direct child of the guard: every frame, also before play starts, it casts a
/// 1.2-unit ray along its own forward axis and reports a hit into the guard's right or left flag.
class AIRayCast : public Component {
 public:
  /// Length of the sensor ray, units.
  static constexpr float kReach = 1.2f;

  Ref<AiPlayerController> aicontroller;  // the guard controller of the parent object
  Direction direction = right;           // the flag this sensor writes

  /// Finds the guard controller on the parent object.
  void Start() override;
  /// Casts the ray and writes the flag; does nothing without a guard controller.
  void Update() override;
};

}  // namespace ss
