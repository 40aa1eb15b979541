#pragma once
#include "engine/core/GameObject.h"
#include "game/scenes/Skins.h"

namespace ss {

/// Builds the inactive player object of `skin`: a navigation agent, a collider tagged "Player" and the
/// animated figure as child 0.
GameObject& BuildPlayerObject(Scene& scene, const Skin& skin);

}  // namespace ss
