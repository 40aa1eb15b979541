#pragma once
// The game's collision layers and which of their pairs the rules read.
#include "engine/physics/Layers.h"

namespace ss {

/// The player and the guards' bodies (the layer every object has unless told otherwise).
inline constexpr int kCharacterLayer = kDefaultLayer;
/// Guards' detection volumes and bullets: sight rays and taps pass through them.
inline constexpr int kSightlessLayer = kIgnoreRaycastLayer;
/// Guards' tap targets, larger than their bodies: only the tap ray sees them, and they pair with nothing.
inline constexpr int kTapTargetLayer = kPickLayer;
/// The level's walls, crates and floor.
inline constexpr int kLevelLayer = 8;

/// What a guard's detection volume pairs with: only characters (it looks for the player), never the level.
inline constexpr uint32_t kDetectionContactMask = LayerBit(kCharacterLayer);

/// Keeps apart the layer pairs no rule reads, so their overlaps are never tested: characters and the level
/// (nothing reacts to touching a wall), and detection volumes and bullets among themselves. Bullets still
/// meet walls (one fired from inside a wall ends there), so that cell stays and the detection volumes leave
/// it through their own contact mask. Runs once at start; later calls change nothing.
void ApplyGameLayerMatrix();

}  // namespace ss
