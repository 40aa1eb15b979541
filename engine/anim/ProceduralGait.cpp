#include "engine/anim/ProceduralGait.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ss {

namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

/// A hanging limb swung `swing` degrees about the right axis, then rolled `roll` degrees outwards
/// or inwards about the forward axis (positive moves its end towards +x).
Quat Limb(float swing, float roll = 0.f) { return AngleAxis(roll, kForward) * AngleAxis(swing, kRight); }

Quat Pitch(float degrees) { return AngleAxis(degrees, kRight); }

}  // namespace

ProceduralGait::ProceduralGait(const GaitSettings& settings) : settings_(settings) {}

float ProceduralGait::Cadence(float speed) const {
  return settings_.baseCadence + settings_.cadencePerSpeed * std::max(speed, 0.f);
}

FigurePoseData ProceduralGait::Evaluate(FigureState state, float speed, float phase, float stateTime) const {
  switch (state) {
    case FigureState::Idle:
      return Idle(stateTime);
    case FigureState::Walk:
    case FigureState::Run:
      return Stride(std::max(speed, 0.f), phase);
    case FigureState::Shoot:
      return Shoot(stateTime);
    case FigureState::Die:
      return Die(stateTime);
  }
  return {};
}

FigurePoseData ProceduralGait::Idle(float stateTime) const {
  const float breath = std::sin(kTwoPi * settings_.idleBreathHz * stateTime);
  FigurePoseData pose;
  pose[FigureJoint::Torso] = Pitch(-1.5f * breath);  // chest lifts on the in-breath
  pose[FigureJoint::Head] = Pitch(1.f * breath);
  pose[FigureJoint::ArmL] = Limb(0.f, -(4.f + 1.5f * breath));
  pose[FigureJoint::ArmR] = Limb(0.f, 4.f + 1.5f * breath);
  pose.hipsOffsetY = 0.004f * breath;
  return pose;
}

FigurePoseData ProceduralGait::Stride(float speed, float phase) const {
  const GaitSettings& s = settings_;
  const float angle = kTwoPi * (phase - std::floor(phase));
  const float swing = std::sin(angle);
  const float legAmp = std::min(s.legSwingMax, s.legSwingBase + s.legSwingPerSpeed * speed);
  const float armAmp = s.armSwingRatio * legAmp;
  const float lean = std::min(s.leanMax, s.leanPerSpeed * speed);
  FigurePoseData pose;
  pose[FigureJoint::LegL] = Limb(-legAmp * swing);  // forward while swing > 0
  pose[FigureJoint::LegR] = Limb(legAmp * swing);
  pose[FigureJoint::ArmL] = Limb(armAmp * swing, -5.f);
  pose[FigureJoint::ArmR] = Limb(-armAmp * swing, 5.f);
  pose[FigureJoint::Torso] = AngleAxis(4.f * swing, kUp) * Pitch(lean);
  pose[FigureJoint::Head] = Pitch(-0.5f * lean);  // keep the eyes level
  // Highest as the legs pass each other, lowest with the legs apart: twice per cycle.
  pose.hipsOffsetY = -(s.bobBase + s.bobPerSpeed * speed) * (1.f - std::abs(std::cos(angle)));
  return pose;
}

FigurePoseData ProceduralGait::Shoot(float stateTime) const {
  const GaitSettings& s = settings_;
  const float sinceShot = std::fmod(std::max(stateTime, 0.f), s.recoilPeriod);
  const float kick = std::exp(-sinceShot / 0.05f);
  FigurePoseData pose;
  // Both arms forward, turned in so the hands meet on the gun.
  pose[FigureJoint::ArmL] = AngleAxis(10.f, kUp) * Pitch(s.aimPitch - s.recoilDegrees * kick);
  pose[FigureJoint::ArmR] = AngleAxis(-10.f, kUp) * Pitch(s.aimPitch - s.recoilDegrees * kick);
  pose[FigureJoint::Torso] = Pitch(3.f - 3.f * kick);
  pose[FigureJoint::LegL] = Limb(0.f, -4.f);
  pose[FigureJoint::LegR] = Limb(0.f, 4.f);
  return pose;
}

FigurePoseData ProceduralGait::Die(float stateTime) const {
  const GaitSettings& s = settings_;
  const float u = std::clamp(stateTime / s.fallSeconds, 0.f, 1.f);
  const float fall = u * u;  // topples slowly, then fast
  FigurePoseData pose;
  pose.rootPitch = -90.f * fall;
  pose.rootOffsetY = s.lyingHeight * fall;
  pose[FigureJoint::ArmL] = Limb(-120.f * fall, -25.f * fall);
  pose[FigureJoint::ArmR] = Limb(-120.f * fall, 25.f * fall);
  pose[FigureJoint::LegL] = Limb(-15.f * fall);
  pose[FigureJoint::LegR] = Limb(-5.f * fall);
  pose[FigureJoint::Head] = Pitch(-15.f * fall);
  return pose;
}

}  // namespace ss
