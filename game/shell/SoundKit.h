#pragma once
#include "engine/core/GameObject.h"

namespace ss {

class SoundManager;

/// Adds the sound manager with its five slots and the game's clips (synthesized once per run) to `o`.
SoundManager& AddSoundManager(GameObject& o);

}  // namespace ss
