#pragma once
#include <array>

#include "engine/core/Math.h"

namespace ss {

/// The joints of the low-poly figure. Hips hang off the root; Torso and both legs off Hips; Head and
/// both arms off Torso.
enum class FigureJoint { Hips, Torso, Head, ArmL, ArmR, LegL, LegR };

/// Number of FigureJoint values.
inline constexpr int kFigureJointCount = 7;

/// One frame of a figure's pose: a local rotation per joint plus root and hip offsets.
struct FigurePoseData {
  /// All joints at rest (identity), no offsets.
  FigurePoseData() { rotations.fill(Quat(1.f, 0.f, 0.f, 0.f)); }

  /// Rotation of each joint in its parent's space, indexed by FigureJoint.
  std::array<Quat, kFigureJointCount> rotations;
  /// Hip bob: units up from the hips' rest height (negative dips).
  float hipsOffsetY = 0.f;
  /// Whole figure: units up from the floor (lifts a fallen body to lie on the floor, not in it).
  float rootOffsetY = 0.f;
  /// Whole figure, degrees about its right axis through the feet; -90 lies on its back.
  float rootPitch = 0.f;

  /// The local rotation of `joint`.
  Quat& operator[](FigureJoint joint) { return rotations[static_cast<size_t>(joint)]; }
  /// The local rotation of `joint`.
  const Quat& operator[](FigureJoint joint) const { return rotations[static_cast<size_t>(joint)]; }
};

/// Cross-fade from `a` (weight 0) to `b` (weight 1): slerp per joint, lerp of the offsets; weight clamped to
/// [0, 1].
FigurePoseData BlendPoses(const FigurePoseData& a, const FigurePoseData& b, float weight);

}  // namespace ss

// Rest pose: the figure stands on its root at the floor, facing +z, limbs hanging straight down (-y)
// from their pivots (hips for legs, shoulders for arms, neck for the head). With Math.h's
// conventions, a positive rotation about +x swings a hanging limb's end backwards (-z) and tips the
// torso forward; a negative one raises an arm to the front.
