#pragma once
#include "engine/core/Component.h"
#include "game/player/FeedbackEffects.h"

namespace ss {

/// An image over the screen (the red edge of a hit) that shows at once and fades out.
class ScreenFlash : public Component {
 public:
  /// Shows the image in `look`'s colour; it fades to nothing over `look.seconds`.
  void Show(const FadeLook& look);
  /// The image's opacity now.
  float alpha() const;
  /// After every frame's updates: fades.
  void LateUpdate() override;

 private:
  FadeLook look_{0.f, Vec4(0.f)};
  float left_ = 0.f;
};

}  // namespace ss
