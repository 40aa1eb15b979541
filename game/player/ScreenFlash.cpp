/*
 * Show paints the image at full strength and starts the countdown in left_; LateUpdate then lowers
 * the opacity in proportion to the time left and idles once it reaches zero.
 */
#include "game/player/ScreenFlash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace ss {

void ScreenFlash::Show(const FadeLook& look) {
  look_ = look;
  left_ = look.seconds;
  if (Image* image = gameObject().GetComponent<Image>()) image->SetColor(look.color);
}

float ScreenFlash::alpha() const {
  const Image* image = gameObject().GetComponent<Image>();
  return image ? image->color().a : 0.f;
}

void ScreenFlash::LateUpdate() {
  if (left_ <= 0.f) return;
  left_ -= Time::deltaTime();
  if (left_ <= kEffectTimeSlack) left_ = 0.f;
  Vec4 c = look_.color;
  // Scales the look's original alpha, not the current one, so the fade is linear: 0.6 with half
  // the time left gives 0.3.
  c.a *= left_ / look_.seconds;
  if (Image* image = gameObject().GetComponent<Image>()) image->SetColor(c);
}

}  // namespace ss
