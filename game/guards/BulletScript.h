#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace ss {

/// A guard's bullet: flies straight along its own forward axis until it touches a "wall", which destroys
/// it; it passes through everything else (the player's controller takes the hits on the player).
class BulletScript : public Component, public TriggerHandler {
 public:
  int bulletSpeed = 30;  // units/s

  /// Every frame: moves forward by bulletSpeed × the frame time.
  void Update() override;
  /// A touched "wall" ends the bullet.
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace ss
