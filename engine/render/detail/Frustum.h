#pragma once
// The volume a view-projection matrix maps to clip space, for cutting draws to a view or a light.
#include <glm/glm.hpp>

#include "engine/core/Math.h"

namespace ss {

/// The six planes (inward normal, offset) of the volume a view-projection matrix maps to clip space.
struct Frustum {
  Vec4 planes[6];
  /// The planes of `viewProj`'s clip volume.
  explicit Frustum(const Mat4& viewProj) {
    const glm::mat4 t = glm::transpose(viewProj);
    for (int i = 0; i < 3; ++i) {
      planes[2 * i] = t[3] + t[i];
      planes[2 * i + 1] = t[3] - t[i];
    }
  }
  /// Whether a sphere (centre, radius) reaches inside the volume.
  bool Touches(const Vec4& sphere) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), Vec3(sphere)) + p.w < -sphere.w * glm::length(Vec3(p))) return false;
    return true;
  }
};

}  // namespace ss
