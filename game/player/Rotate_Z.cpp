/*
 * Multiplies a frame-sized turn onto the local rotation, scaled by frame time so the pace does not
 * depend on the frame rate.
 */
#include "game/player/Rotate_Z.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace ss {

void Rotate_Z::Update() {
  Transform& t = transform();
  t.SetLocalRotation(t.localRotation() * AngleAxis(-speed * Time::deltaTime(), kForward));
}

}  // namespace ss
