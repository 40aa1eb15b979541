#pragma once
#include "engine/core/GameObject.h"
#include "game/player/PlayFeedback.h"
#include "game/player/Skins.h"

namespace ss {

/// Builds the hidden attack marker the player objects share: a spinning ring on the floor with TargetAim.
GameObject& BuildTargetAim(Scene& scene);

/// Builds the inactive player object of `skin`: a navigation agent, a collider tagged "Player", the
/// animated figure as child 0, the health bar, the path line, the blood and death effects, the camera
/// follow, PlayerController (enabled) and Player_Tutorial (disabled), both aiming with `targetAim` and
/// showing kills and hits through `feedback`.
GameObject& BuildPlayerObject(Scene& scene, const Skin& skin, GameObject& targetAim, PlayFeedback& feedback);

}  // namespace ss
