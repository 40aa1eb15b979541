#pragma once
#include <array>
#include <string_view>

#include "engine/anim/AnimParameters.h"
#include "engine/anim/FigureAnimator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ss {

class GameObject;

/// Named float and bool parameters that game code sets, and the procedural animation of the figure
/// below this object that follows them: descendants named "Hips", "Torso", "Head", "ArmL", "ArmR",
/// "LegL" and "LegR" are posed after every frame's Update, with a short blend on state changes.
class Animator : public Component {
 public:
  /// An animator whose figure follows `settings`.
  explicit Animator(FigureAnimatorSettings settings = {}) : figure_(std::move(settings)) {}
  /// Sets float `name`.
  void SetFloat(std::string_view name, float value) { parameters_.SetFloat(name, value); }
  /// Float `name`, 0 when never set.
  float GetFloat(std::string_view name) const { return parameters_.GetFloat(name); }
  /// Sets bool `name`.
  void SetBool(std::string_view name, bool value) { parameters_.SetBool(name, value); }
  /// Bool `name`, false when never set.
  bool GetBool(std::string_view name) const { return parameters_.GetBool(name); }
  /// The state the figure shows or blends towards.
  FigureState state() const { return figure_.State(); }
  /// The figure's current pose.
  const FigurePoseData& pose() const { return figure_.Pose(); }

  /// At creation: finds the figure's joints below its object and keeps their rest pose.
  void Awake() override;
  /// Every frame after all Update calls, while enabled: blends the pose and sets the joints.
  void LateUpdate() override;

 private:
  struct Joint {
    Ref<GameObject> object;
    Quat rest{1.f, 0.f, 0.f, 0.f};
    Vec3 restPosition{0.f};
  };
  AnimParameters parameters_;
  FigureAnimator figure_;
  std::array<Joint, kFigureJointCount> joints_;
  Vec3 restPosition_{0.f};
  Quat restRotation_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace ss
