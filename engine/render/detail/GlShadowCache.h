#pragma once
// The shadow cache: owns the light's depth maps and readies one of them at the start of every shadowed
// frame, before the main pass. Static casters are drawn into a kept map, a margin wider than the frame's
// region, only when they, the light's grid or the view's reach change; the main pass then samples that map
// as it is, and the moving casters' shadows are left to the floor shadows. A frame without static casters
// draws every caster into one of two frame maps taken in turn.
//
// GL state, each a rule the main pass relies on:
// - Every pass here binds its own framebuffer, viewport and program and leaves framebuffer 0 bound, back-face
//   culling and no scissor or polygon offset; the main pass sets the rest itself.
// - The outer ring of texels of every map stays clear (the scissor keeps casters off it), and lookups clamp
//   to the edge, so the floor past a map reads lit.
// - The frame's map is left bound on texture unit 1 with the frame's filter, and unit 0 active.
// - A frame map is never drawn while the frame before, still in flight, may read it: the two take turns.
// - Only the kind of map in use holds texels: the kept map while static casters serve, the frame maps while
//   none do; after a run of frames of one kind the other shrinks to the smallest map, as on software GL every
//   texel stays in memory.
#include <vector>

#include "engine/render/RenderFrame.h"
#include "engine/render/detail/GlRenderContext.h"

namespace ss {

/// The light's depth maps, kept static shadows and the per-frame moving ones.
class GlShadowCache {
 public:
  /// Maps at most `maxMapSize` texels on a side [limit: 0 (no shadows) or 256..4096].
  GlShadowCache(GlRenderContext& context, int maxMapSize) : context_(context), maxMapSize_(maxMapSize) {}
  /// Frees the maps and the depth program.
  ~GlShadowCache();
  GlShadowCache(const GlShadowCache&) = delete;
  GlShadowCache& operator=(const GlShadowCache&) = delete;

  /// Compiles the depth program and makes the maps; false only when the program cannot be built. A
  /// framebuffer the driver refuses turns shadows off with a warning.
  bool Create();
  /// Whether shadows can be drawn at all.
  bool Available() const { return frameMaps_[0].fbo != 0; }
  /// This frame's shadow casters: indices into the frame's items, and each item's world bounding sphere.
  struct Casters {
    const std::vector<uint32_t>& items;
    const std::vector<Vec4>& spheres;
  };
  /// The map a frame's main pass samples.
  struct FrameMap {
    Mat4 matrix{1.f};            ///< world space to map coordinates (0..1, depth included)
    bool movingOnFloor = false;  ///< the map holds the static casters only: moving ones go on the floor
  };
  /// Readies this frame's map for a `width` x `height` view and binds it.
  FrameMap Render(const RenderFrame& frame, const Casters& casters, int width, int height);

 private:
  // The light's view for a shadow pass: a rectangle of whole texels on a grid fixed in light space, so
  // that two regions of one texel size line up texel for texel.
  struct Region {
    Mat4 rotation{1.f};    // world to light space
    glm::ivec2 corner{0};  // lower corner, in texels from the light-space origin
    glm::ivec2 size{0};
    float texel = 0.f;
    float zNear = 0.f, zFar = 0.f;  // light-space depth range
    Mat4 ViewProj() const;
  };
  // A depth texture and the framebuffer that draws into it.
  struct Target {
    GLuint fbo = 0, texture = 0;
    glm::ivec2 size{0};
  };
  // Which casters a pass draws: all of them into a frame map, or the static ones into the kept map.
  enum class CasterSet { All, Static };

  int FittedSize(int width, int height) const;
  Region Fit(const RenderFrame& frame, int width, int height) const;
  uint64_t StaticKey(const RenderFrame& frame, const Casters& casters, const Region& region,
                     size_t& count) const;
  bool KeepStatic(const RenderFrame& frame, const Casters& casters, Region& region);
  void DrawCasters(const RenderFrame& frame, const Casters& casters, const Target& target,
                   const Region& region, CasterSet set);
  bool CreateTarget(Target& target);
  void Resize(Target& target, glm::ivec2 size);
  void ShrinkUnused(bool kept);
  int HeldTexels() const;
  void DeleteTargets();

  GlRenderContext& context_;
  int maxMapSize_;
  GLuint depthProgram_ = 0;
  GLint depthViewProj_ = -1, depthModel_ = -1;
  Target frameMaps_[2];
  int turn_ = 0;
  Target staticMap_;
  Region staticRegion_;
  uint64_t staticKey_ = 0;
  bool keptLast_ = false;    // whether the last shadowed frame sampled the kept map
  int framesOfOneKind_ = 0;  // shadowed frames in a row that sampled the same kind of map
};

}  // namespace ss
