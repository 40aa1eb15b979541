#pragma once
#include <optional>
#include <string>

#include "engine/anim/AnimParameters.h"
#include "engine/anim/FigurePoseData.h"
#include "engine/anim/FigureState.h"
#include "engine/anim/ProceduralGait.h"

namespace ss {

/// Which parameters drive a FigureAnimator, and how.
struct FigureAnimatorSettings {
  std::string walkBool = "walk";     ///< bool that selects walking
  std::string runBool = "run";       ///< bool that selects running
  std::string shootBool = "shoot";   ///< bool that selects aiming and firing
  std::string dieBool = "die";       ///< bool that selects dying
  std::string speedFloat = "speed";  ///< float, units/s: stride scale; state if no bool is set
  float speedFloatScale =
      1.f;  ///< multiplies the float into units/s (e.g. the frame rate for a per-frame distance)
  float moveSpeed = 0.05f;        ///< units/s: with no bool set, a speed above this walks
  float runSpeed = 2.5f;          ///< units/s: with no bool set, a speed at or above this runs
  float walkDefaultSpeed = 1.5f;  ///< units/s assumed for "walk" while the speed float is 0
  float runDefaultSpeed = 4.f;    ///< units/s assumed for "run" while the speed float is 0
  float blendSeconds = 0.15f;     ///< cross-fade time on a state change [limit: >= 0]
  GaitSettings gait;              ///< the motions themselves
};

/// Drives one figure's pose from animator parameters: picks the state, advances the stride and
/// cross-fades on state changes. Owned by the animator component, updated once per frame.
class FigureAnimator {
 public:
  /// Starts idle, already posed.
  explicit FigureAnimator(FigureAnimatorSettings settings = {});

  /// Advances by `dt` seconds [limit: >= 0] with the current `parameters`; runs once per frame.
  void Update(float dt, const AnimParameters& parameters);
  /// The pose after the last Update (the idle rest pose before the first).
  const FigurePoseData& Pose() const { return pose_; }
  /// The state the figure is in or blending towards.
  FigureState State() const { return state_; }
  /// Seconds since the current state began.
  float StateTime() const { return stateTime_; }
  /// True while cross-fading into the current state.
  bool Blending() const { return blendFrom_.has_value(); }
  /// The state `parameters` select: die, shoot, run, walk by the first true bool in that order,
  /// else by the speed float (idle, walk or run).
  FigureState StateFor(const AnimParameters& parameters) const;

 private:
  float StrideSpeed(const AnimParameters& parameters) const;

  FigureAnimatorSettings settings_;
  ProceduralGait gait_;
  FigureState state_ = FigureState::Idle;
  float stateTime_ = 0.f;
  float phase_ = 0.f;  // stride cycles in [0, 1), kept across walk and run so speeding up never jumps
  std::optional<FigurePoseData> blendFrom_;  // pose when the state changed; empty when not blending
  float blendTime_ = 0.f;
  FigurePoseData pose_;
};

}  // namespace ss

// A state change freezes the pose shown at that moment and fades from it to the new state's live
// motion over blendSeconds, so a change in the middle of a blend starts from what is on screen.
