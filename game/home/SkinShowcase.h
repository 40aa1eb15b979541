#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace ss {

/// The home screen's stage: shows the figure of the skin in use ("Player") standing idle, turning
/// slowly, and swaps it as soon as the shop changes the choice.
class SkinShowcase : public Component {
 public:
  /// One figure per skin, in skin order.
  std::vector<Ref<GameObject>> Figures;
  /// Degrees per second the stage turns.
  float turnSpeed = 18.f;

  /// Shows the saved skin's figure.
  void Start() override;
  /// Follows the saved choice and turns the stage.
  void Update() override;

 private:
  void Show(int skin);
  int shown_ = -1;
};

}  // namespace ss
