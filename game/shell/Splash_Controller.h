#pragma once
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"

namespace ss {

/// Fades the boot scene's logo in over one second.
class Splash_Controller : public Component {
 public:
  /// The logo being faded in: a group, since the logo is drawn from several shapes.
  Ref<CanvasGroup> logo;
  /// The logo's current opacity, 0 .. 1.
  float a = 0.f;

  void Update() override;
};

}  // namespace ss
