#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace ss {

/// Frames between the renderer's reads of the OpenGL error flag on this target.
#ifdef __EMSCRIPTEN__
inline constexpr int kGlErrorCheckFrames = 300;
#else
inline constexpr int kGlErrorCheckFrames = 1;
#endif

/// Start-up choices of the OpenGL renderer.
struct GlRendererSettings {
  /// Largest edge of the square shadow map in texels; 0 disables shadows whatever the frame asks [limit: 0
  /// or 256..4096]. The map in use is fitted to the view: about one texel per pixel of its longer side.
  int shadowMapSize = 2048;
  /// Frames a cached text texture survives without being used [limit: >= 1].
  int textCacheFrames = 30;
  /// Regular font file.
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  /// Bold font file.
  std::string boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  /// Frames between two reads of the OpenGL error flag, which holds the first error until read [limit: >= 1].
  /// WebGL answers a read only after a round trip to the browser's GPU process, so the page reads it seldom.
  int errorCheckFrames = kGlErrorCheckFrames;
};

/// OpenGL 3.3 core renderer; the same code draws through WebGL 2 in the browser. Needs a current context
/// with loaded entry points (a live Window) for its whole life; all calls on the context's thread.
class GlRenderer final : public Renderer {
 public:
  /// Compiles the shaders and makes the shadow map; null (with a log line) when the context cannot.
  static std::unique_ptr<GlRenderer> Create(const GlRendererSettings& settings = {});
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Uploads a mesh; missing normals are computed, missing uvs are zero; bad indices draw nothing.
  MeshHandle CreateMesh(const MeshData& mesh, bool dynamic) override;
  /// Re-uploads a mesh (buffer orphaning, so the GPU never stalls on the old contents).
  void UpdateMesh(MeshHandle handle, const MeshData& mesh) override;
  /// Frees a mesh's buffers.
  void DestroyMesh(MeshHandle handle) override;
  /// Uploads an RGBA8 image, top row first.
  TextureHandle CreateTexture(int width, int height, const uint8_t* rgba, bool repeat, bool linear) override;
  /// Frees a texture.
  void UpdateTexture(TextureHandle handle, int width, int height, const uint8_t* rgba) override;
  void DestroyTexture(TextureHandle handle) override;
  /// Cached text texture; the handle stays valid while it is requested or drawn at least every
  /// textCacheFrames frames.
  TextureHandle TextTexture(const std::string& text, int pixelSize, Vec4 color, int* w, int* h,
                            bool bold = false) override;
  /// Draws the frame into the default framebuffer: shadows, opaque, decals, lines, transparent, particles,
  /// UI.
  void Render(const RenderFrame& frame, int width, int height) override;
  /// Draws the frame's world into the render texture `name` (colour and depth), made on first use.
  TextureHandle RenderToTexture(const std::string& name, const RenderFrame& frame, int size) override;
  /// Counters of the last frame.
  const RenderStats& Stats() const override;

  /// Blocks until the GPU has finished every command so far (benchmarks, timing).
  void Finish();
  /// Once per presented frame, after Render: waits until the previous frame is drawn, so at most one
  /// frame is ever queued behind the one being built. Does nothing in the browser, which paces frames.
  void PaceFrame();
  /// The last rendered frame's pixels, RGBA8, top row first (call before the window swaps).
  std::vector<uint8_t> ReadPixels(int width, int height);
  /// Writes the last rendered frame as a PNG; false with a log line on failure.
  bool SavePng(const std::string& path, int width, int height);

 private:
  struct Impl;
  explicit GlRenderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace ss

// Passes in order: shadow map (when the light asks and shadowMapSize > 0: the static casters' kept map,
// drawn again only when they, the light's grid or the view's reach change; without static casters every
// caster goes into a frame map), opaque (near to far in depth bands, then by shader variant and texture),
// floor shadows of the moving casters (flattened onto the floor, GlFloorShadows), floor decals (submission
// order, polygon offset), lines, transparent meshes (back to front), particles, UI (painter's order, runs
// of one texture merged into one draw). Lines, particles and UI share one streamed vertex buffer per frame
// (GlStreamBatcher); labels come from GlTextCache; meshes, textures and bound state live in
// GlRenderContext, shared by every part.
