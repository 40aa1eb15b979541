#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/SurfaceMaterial.h"

namespace ss {

/// Draws a camera-facing ribbon through world points; the texture runs along it and scrolls with
/// the material's offset.
class LineRenderer : public Component {
 public:
  /// Ribbon width in units.
  float width = 0.2f;
  /// The surface; textureScale.x repeats the texture per unit of length.
  SurfaceMaterial material;
  /// Number of points.
  int positionCount() const { return static_cast<int>(positions_.size()); }
  /// Sets the number of points (new ones at the origin).
  void SetPositionCount(int count) {
    positions_.resize(count < 0 ? 0 : static_cast<size_t>(count), Vec3(0.f));
  }
  /// Sets point `index` [limit: < positionCount()].
  void SetPosition(int index, const Vec3& p);
  /// Point `index` [limit: < positionCount()].
  Vec3 GetPosition(int index) const;
  /// All points.
  const std::vector<Vec3>& positions() const { return positions_; }

 private:
  std::vector<Vec3> positions_;
};

}  // namespace ss
