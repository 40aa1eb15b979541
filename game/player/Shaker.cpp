#include "game/player/Shaker.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace ss {

void Shaker::Shake(const ShakeLook& look) {
  if (!shaking()) rest_ = transform().localPosition();
  look_ = look;
  left_ = look.seconds;
}

void Shaker::LateUpdate() {
  if (!shaking()) return;
  left_ -= Time::deltaTime();
  if (left_ <= kEffectTimeSlack) {
    left_ = 0.f;
    transform().SetLocalPosition(rest_);
    return;
  }
  // Two unrelated wobbles give a jolt that reads as a shake, not as a slide.
  const float strength = look_.amplitude * left_ / look_.seconds;
  const float t = static_cast<float>(Time::time()) * 60.f;
  transform().SetLocalPosition(rest_ + strength * Vec3(std::sin(t * 1.3f), 0.f, std::cos(t * 1.7f)));
}

}  // namespace ss
