/*
 * Turns off collision tests between two pairs of layers in the shared physics world.
 */
#include "game/scenes/GameLayers.h"

#include "engine/physics/Physics.h"

namespace ss {

void ApplyGameLayerMatrix() {
  PhysicsWorld& world = Physics::World();
  world.SetLayerCollision(kCharacterLayer, kLevelLayer, false);
  world.SetLayerCollision(kSightlessLayer, kSightlessLayer, false);
}

}  // namespace ss
