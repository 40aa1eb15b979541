#pragma once
#include "engine/anim/FigurePoseData.h"
#include "engine/anim/FigureState.h"

namespace ss {

/// Tuning of the procedural motions; the defaults suit a figure about 1.8 units tall.
struct GaitSettings {
  float idleBreathHz = 0.25f;    ///< breaths per second while idle [limit: > 0]
  float baseCadence = 0.9f;      ///< stride cycles per second at speed 0 [limit: > 0]
  float cadencePerSpeed = 0.3f;  ///< extra cycles per second for each unit/s of speed [limit: >= 0]
  float legSwingBase = 12.f;     ///< leg swing amplitude in degrees at speed 0
  float legSwingPerSpeed = 9.f;  ///< extra degrees of leg swing per unit/s
  float legSwingMax = 55.f;      ///< largest leg swing in degrees
  float armSwingRatio = 0.8f;    ///< arm swing as a fraction of leg swing
  float bobBase = 0.015f;        ///< hip dip in units at speed 0
  float bobPerSpeed = 0.012f;    ///< extra hip dip in units per unit/s
  float leanPerSpeed = 2.5f;     ///< forward torso lean in degrees per unit/s
  float leanMax = 15.f;          ///< largest forward lean in degrees
  float aimPitch = -85.f;        ///< arm pitch in degrees when aiming (negative raises to the front)
  float recoilDegrees = 10.f;    ///< arm kick in degrees at each shot
  float recoilPeriod = 0.3f;     ///< seconds between recoil kicks while shooting [limit: > 0]
  float fallSeconds = 0.6f;      ///< time to fall flat when dying [limit: > 0]
  float lyingHeight = 0.15f;     ///< root lift in units once lying, half the body's depth
};

/// The procedural motion of each state as a pure function of speed, stride phase and time in state.
class ProceduralGait {
 public:
  /// A gait with `settings`.
  explicit ProceduralGait(const GaitSettings& settings = {});

  /// Stride cycles per second at `speed` (units/s, >= 0); the animator integrates it into the phase.
  float Cadence(float speed) const;
  /// Pose of `state` at `speed` (units/s), stride `phase` (cycles; only the fraction counts) and
  /// `stateTime` (seconds since the state began).
  FigurePoseData Evaluate(FigureState state, float speed, float phase, float stateTime) const;
  /// The tuning in use.
  const GaitSettings& Settings() const { return settings_; }

 private:
  FigurePoseData Idle(float stateTime) const;
  FigurePoseData Stride(float speed, float phase) const;
  FigurePoseData Shoot(float stateTime) const;
  FigurePoseData Die(float stateTime) const;

  GaitSettings settings_;
};

}  // namespace ss

// Walk and run share one stride: legs swing opposite each other, each arm counter to the leg on
// its side, the hips dip as the legs part, and swing, cadence, dip and lean grow with speed, so the
// player's run scales smoothly with its speed. Shooting holds both arms forward on the gun and
// kicks them up once per recoil period. Dying tips the whole figure backwards about its feet with
// a falling body's acceleration, then it stays down.
