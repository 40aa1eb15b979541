/*
 * Adds each frame's time to the opacity until it reaches 1.
 */
#include "game/shell/Splash_Controller.h"

#include "engine/core/Time.h"

namespace ss {

void Splash_Controller::Update() {
  if (a >= 1.f) return;
  a += Time::deltaTime();
  if (logo) logo->SetAlpha(a);
}

}  // namespace ss
