/*
 * Scales x and y along a raised cosine; at phase 0.5 the factor peaks at 1 + amount, 1.08 by
 * default.
 */
#include "game/shell/Pulse.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace ss {

void Pulse::Update() {
  phase_ = std::fmod(phase_ + Time::deltaTime() / period, 1.f);
  const float s = 1.f + amount * 0.5f * (1.f - std::cos(phase_ * 6.2831853f));
  transform().SetLocalScale(Vec3(s, s, 1.f));
}

}  // namespace ss
