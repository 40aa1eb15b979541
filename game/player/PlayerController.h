#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/guards/GuardTarget.h"
#include "game/player/PlayerSteering.h"

namespace ss {

/// The player character outside the tutorial: taps on the floor walk there, taps on a guard attack
/// it, a touch kills a guard, eight bullet hits kill the player; kills, hits and the death alert the
/// guards, and the last kill or the death ends the level. Hands over to Player_Tutorial on a tutorial level.
class PlayerController : public PlayerSteering, public GuardTarget {
 public:
  std::vector<Ref<GameObject>> DieEffects;  // shown in turn where a guard dies; each carries a ParticleSystem
  int i = 0;                                // next entry of DieEffects
  float time = 0.f;                         // game time of the previous bullet hit, seconds

  /// Alerts every listed guard not named `name` that a guard was killed.
  void After_PlayerKill_AiPlayer1(const std::string& name);
  /// Alerts every listed guard not named `name` that the player was hit.
  void After_AiPlayer_FireBullet1(const std::string& name);
  /// Sends every listed guard back to patrol after the player's death.
  void After_PlayerDie();

  /// First frame: hands over to the tutorial player on a tutorial level, else counts the guards.
  void Start() override;
  /// A contact began (also while disabled): a guard is killed, a bullet hits.
  void OnTriggerEnter(Collider& other) override;

 protected:
  /// A tap on a guard attacks it, on a wall does nothing, anywhere else walks there.
  void OnTap(const RaycastHit& hit) override;

 private:
  void Kill(Collider& guard);
  void Hit(Collider& bullet);
  void ShowDieEffect(const Vec3& at);
};

}  // namespace ss
