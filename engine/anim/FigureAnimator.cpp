/*
 * Turns parameters into a figure pose. Each Update picks a state, advances the stride phase while
 * walking or running, and asks the gait for a target pose. After a state change the shown pose
 * blends from the one held at that moment.
 */
#include "engine/anim/FigureAnimator.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace ss {

FigureAnimator::FigureAnimator(FigureAnimatorSettings settings)
    : settings_(std::move(settings)),
      gait_(settings_.gait),
      pose_(gait_.Evaluate(FigureState::Idle, 0.f, 0.f, 0.f)) {}

FigureState FigureAnimator::StateFor(const AnimParameters& parameters) const {
  // The order is the priority: dying beats shooting, and the bools beat the speed thresholds.
  if (parameters.GetBool(settings_.dieBool)) return FigureState::Die;
  if (parameters.GetBool(settings_.shootBool)) return FigureState::Shoot;
  if (parameters.GetBool(settings_.runBool)) return FigureState::Run;
  if (parameters.GetBool(settings_.walkBool)) return FigureState::Walk;
  const float speed = parameters.GetFloat(settings_.speedFloat) * settings_.speedFloatScale;
  if (speed >= settings_.runSpeed) return FigureState::Run;
  if (speed > settings_.moveSpeed) return FigureState::Walk;
  return FigureState::Idle;
}

float FigureAnimator::StrideSpeed(const AnimParameters& parameters) const {
  const float speed = parameters.GetFloat(settings_.speedFloat) * settings_.speedFloatScale;
  if (speed > 0.f) return speed;
  return state_ == FigureState::Run ? settings_.runDefaultSpeed : settings_.walkDefaultSpeed;
}

void FigureAnimator::Update(float dt, const AnimParameters& parameters) {
  assert(dt >= 0.f && "animators only move forward in time");
  dt = std::isfinite(dt) ? std::max(dt, 0.f) : 0.f;

  const FigureState next = StateFor(parameters);
  if (next != state_) {
    // The start is the pose on show, even halfway through another blend, so an interrupted blend
    // does not jump.
    blendFrom_ = pose_;
    blendTime_ = 0.f;
    state_ = next;
    stateTime_ = 0.f;
  }
  stateTime_ += dt;

  const bool striding = state_ == FigureState::Walk || state_ == FigureState::Run;
  const float speed = striding ? StrideSpeed(parameters) : 0.f;
  if (striding) {
    phase_ += gait_.Cadence(speed) * dt;
    // Keeps the phase in one cycle: 1.25 becomes 0.25.
    phase_ -= std::floor(phase_);
  }

  const FigurePoseData target = gait_.Evaluate(state_, speed, phase_, stateTime_);
  if (!blendFrom_) {
    pose_ = target;
    return;
  }
  blendTime_ += dt;
  // A zero blend time gives weight 1, which avoids dividing by zero and ends the blend at once.
  const float weight = settings_.blendSeconds > 0.f ? blendTime_ / settings_.blendSeconds : 1.f;
  pose_ = BlendPoses(*blendFrom_, target, weight);
  if (weight >= 1.f) blendFrom_.reset();
}

}  // namespace ss
