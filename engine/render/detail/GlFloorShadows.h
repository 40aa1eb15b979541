#pragma once
// Floor shadows: the moving casters' shadows, drawn in the main pass right after the opaque items, while
// static shadows come from the shadow cache's kept map. Each moving caster is flattened onto the floor
// along the light and multiplies the floor's colour by what a shadow leaves of its light; a stencil mark
// keeps overlapping parts from darkening a pixel twice, and floor already in a static shadow is left alone.
// So the main pass binds no map drawn this frame: software GL, which finishes every queued pass before it
// binds a texture one of them draws into, keeps its rasteriser busy. A figure's shadow lies on the floor
// only, not up a wall or over a crate beside it.
#include <vector>

#include "engine/render/RenderFrame.h"
#include "engine/render/detail/GlRenderContext.h"

namespace ss {

/// The moving casters' shadows, flattened onto the floor.
class GlFloorShadows {
 public:
  /// Shares the renderer's resources, which must outlive it.
  explicit GlFloorShadows(GlRenderContext& context) : context_(context) {}
  /// Frees the program.
  ~GlFloorShadows();
  GlFloorShadows(const GlFloorShadows&) = delete;
  GlFloorShadows& operator=(const GlFloorShadows&) = delete;

  /// Compiles the program; false (with a log line) when the driver refuses.
  bool Create();
  /// Draws the shadows of the moving items among `casters` (indices into frame.items, with every item's
  /// world bounding sphere in `spheres`) that reach the view; the kept static map must be bound on texture
  /// unit 1, with `shadowMatrix` taking world space to it. Leaves blending, stencil and culling off.
  void Draw(const RenderFrame& frame, const std::vector<uint32_t>& casters, const std::vector<Vec4>& spheres,
            const Mat4& viewProj, const Mat4& shadowMatrix);

 private:
  GlRenderContext& context_;
  GLuint program_ = 0;
  GLint viewProj_ = -1, model_ = -1, ontoFloor_ = -1, shadowMatrix_ = -1, shade_ = -1;
};

}  // namespace ss
