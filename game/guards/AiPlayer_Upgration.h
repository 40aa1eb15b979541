#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ss {

/// The guards' alert tuning for the level being played: fixed speeds and ranges per band of levels and
/// two reaction times drawn once per load of the play scene. Every guard copies the values at its start.
class AiPlayer_Upgration : public Component {
 public:
  /// The scene's tuning component: the last one created.
  static Ref<AiPlayer_Upgration> Instance;

  float Speed = 0.f;              // alert speed of the agent, units/s
  int Angular_Speed = 0;          // alert turning speed, degrees/s
  int Acceleration = 0;           // alert acceleration, units/s²
  int Range_When_AiDie = 0;       // after a kill, guards closer to the player than this hunt it, units
  int Range_When_FireBullet = 0;  // after a hit on the player, guards closer than this hunt it, units
  float TimetoFollow = 0.f;       // pursuit budget, counted down at twice the frame time, seconds
  float TimetoNormal = 0.f;       // seconds from an alert back to the patrol settings

  /// Fills the seven values from the band of CurrentLevel, drawing the two times; runs at creation.
  void Upgration_AiPlayer();
  /// The level read at creation ("CurrentLevel", 1 when missing).
  int currentLevel() const { return CurrentLevel; }

  /// Creation: registers as Instance, reads "CurrentLevel" and fills the values.
  void Awake() override;

 private:
  int CurrentLevel = 0;
};

}  // namespace ss
