#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/ScreenFlash.h"

namespace ss {

/// Turns a kill and a bullet hit into what the player sees, with the looks of FeedbackEffects. The
/// player controllers call it; it changes nothing that play reads.
class PlayFeedback : public Component {
 public:
  Ref<ParticleSystem> KillBurst;  // played above a killed guard
  Ref<ScreenFlash> HitVignette;   // the red edge of the screen
  Ref<GameObject> CameraRig;      // the camera rig; its active camera jolts on a kill

  /// A kill of `guard`: its flash, the burst above it and the camera's jolt.
  void Kill(GameObject& guard);
  /// A bullet hit: the red edge, and a shake of `healthBar`'s first child (the bar's frame) when given.
  void Hit(GameObject* healthBar);
};

}  // namespace ss
