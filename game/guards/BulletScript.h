#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace ss {

/// A guard's bullet: flies straight along its own forward axis until it meets a "wall", which destroys
/// it, or leaves the arena; it passes through everything else (the player's controller takes the hits on
/// the player).
class BulletScript : public Component, public TriggerHandler {
 public:
  int bulletSpeed = 30;  // units/s

  /// Every frame: moves forward by bulletSpeed × the frame time, ending on the first wall of that step or
  /// beyond the arena's boundaries.
  void Update() override;
  /// A touched "wall" ends the bullet.
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace ss
