#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/render/ParticleSystem.h"
#include "game/shell/SoundManager.h"

namespace ss {

/// A guard's gun, switched on and off by the guard controller: while enabled it fires a bullet from the
/// muzzle every frame that comes more than 0.13 s of game time after the previous shot (or the switch-on),
/// with a muzzle flash and the shot sound on slot 2; it switches itself off once the level is over.
class BulletFireController : public Component {
 public:
  /// Seconds of game time that must pass between two shots (the shot comes in the first frame after).
  static constexpr double kInterval = 0.13;

  std::shared_ptr<const Template> Bullet_Prefab;  // the bullet template
  Ref<GameObject> FirePosition;                   // the muzzle: bullets start at its world pose
  Ref<ParticleSystem> FireParticle;               // the muzzle flash, played at every shot

  /// Each switch-on: restarts the interval and finds the scene's sound manager.
  void OnEnable() override;
  /// Every frame while on: switches off after the level ended, otherwise fires when the interval is over.
  void Update() override;

 private:
  void Fire();

  double prev_time = 0.0;  // game time of the last shot or of the switch-on, seconds
  Ref<SoundManager> soundmanager;
};

}  // namespace ss
