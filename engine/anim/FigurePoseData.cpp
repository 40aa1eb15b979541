/*
 * Blends two poses joint by joint, with plain interpolation for the offsets.
 */
#include "engine/anim/FigurePoseData.h"

#include <algorithm>

namespace ss {

FigurePoseData BlendPoses(const FigurePoseData& a, const FigurePoseData& b, float weight) {
  const float w = std::clamp(weight, 0.f, 1.f);
  FigurePoseData out;
  for (size_t i = 0; i < out.rotations.size(); ++i)
    out.rotations[i] = Slerp(a.rotations[i], b.rotations[i], w);
  out.hipsOffsetY = Lerp(a.hipsOffsetY, b.hipsOffsetY, w);
  out.rootOffsetY = Lerp(a.rootOffsetY, b.rootOffsetY, w);
  // Interpolated as a plain angle: halfway from 0 to -90 is -45, with no wrap-around.
  out.rootPitch = Lerp(a.rootPitch, b.rootPitch, w);
  return out;
}

}  // namespace ss
