#pragma once
#include "engine/core/GameObject.h"

namespace ss {

class GameController;

/// The play scene's interface: HUD, the four panels, the tutorial hint and the loading cover, wired
/// into `controller`; returns the loading cover.
GameObject& BuildPlayInterface(Scene& scene, GameController& controller);

}  // namespace ss
