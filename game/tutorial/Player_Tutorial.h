#pragma once
#include "engine/core/Sequence.h"
#include "engine/physics/Collider.h"
#include "game/flow/TutorialRole.h"
#include "game/player/PlayerSteering.h"

namespace ss {

/// The player character in the tutorial levels: taps are taken only while the hint is shown and only
/// on a guard; the tapped guard is attacked while the guards walk slowly, and one second after each kill
/// the guards stop and the hint returns over the first guard still listed. No death effects, no alerts.
class Player_Tutorial : public PlayerSteering, public TutorialRole {
 public:
  /// Height of the red hint marker over its guard, units.
  static constexpr float kRedSpotHeight = 2.6f;
  /// Guard speed while the player attacks, units/s.
  static constexpr float kAttackGuardSpeed = 1.f;

  /// Sequence: after 1 s stops the guards and shows the hint panel and the red marker over the first guard.
  Sequence Set_True_Tutorial();
  /// Sets every listed guard's navigation speed to kAttackGuardSpeed (the dying one too).
  void Speed_Increase();
  /// Stops every listed guard by setting its navigation speed to 0 (the dying one too).
  void Speed_Decrease();

  /// The player controller handed over on a tutorial level: enables this part.
  void TakeOver() override { SetEnabled(true); }
  /// First frame after the player controller handed over: counts the guards and schedules the first hint.
  void Start() override;
  /// A contact began (also while disabled): a tutorial guard is killed, a bullet hits.
  void OnTriggerEnter(Collider& other) override;

 protected:
  /// Taps count only while the hint panel is shown.
  bool AcceptsTaps() const override;
  /// A tap on a guard attacks it, hides the hint and lets the guards walk; other taps do nothing.
  void OnTap(const RaycastHit& hit) override;

 private:
  void Kill(Collider& guard);
  void Hit(Collider& bullet);
  void SetGuardSpeed(float speed);
};

}  // namespace ss
