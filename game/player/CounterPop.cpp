/*
 * Swells a counter along half a sine wave and then idles until it is enabled again.
 */
#include "game/player/CounterPop.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace ss {

void CounterPop::Awake() { rest_ = transform().localScale(); }

void CounterPop::OnEnable() {
  if (enabledBefore_) elapsed_ = 0.f;
  enabledBefore_ = true;
}

void CounterPop::OnDisable() { transform().SetLocalScale(rest_); }

void CounterPop::Update() {
  if (elapsed_ >= kDuration) return;
  elapsed_ = std::min(elapsed_ + Time::deltaTime(), kDuration);
  // Halfway, at 0.15 s, the sine is 1 and the scale 1.3 times rest; at 0.3 s it is back to about
  // rest.
  const float swell = kSwell * std::sin(std::numbers::pi_v<float> * elapsed_ / kDuration);
  transform().SetLocalScale(rest_ * (1.f + swell));
}

}  // namespace ss
