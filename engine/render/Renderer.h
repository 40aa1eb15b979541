#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderHandles.h"

namespace ss {

/// Counters for tests and tuning: draw calls of the last Render(), uploads since the renderer started.
struct RenderStats {
  /// Draw calls issued (all passes).
  int drawCalls = 0;
  /// Mesh uploads (creations and updates) so far.
  int meshUploads = 0;
  /// Text rasterisations (cache misses) so far.
  int textUploads = 0;
  /// Cached text textures alive after the frame.
  int cachedTexts = 0;
  /// Shader programs compiled so far; a mesh variant is compiled when an item first needs it.
  int shaderPrograms = 0;
  /// Mesh draws of the last Render() whose shader variant or texture differs from the draw before it in
  /// the same pass (opaque, decals, transparent), each pass's first draw included.
  int stateSwitches = 0;
  /// Texels of the shadow map the last Render() cleared and filled; 0 without shadows.
  int shadowTexels = 0;
  /// Texels all shadow maps hold, as the last Render() that drew shadows left them.
  int shadowMapTexels = 0;
};

/// The render back end the engine talks to: GPU resources by handle, and one frame at a time.
/// GlRenderer draws with OpenGL; NullRenderer keeps handles only (headless runs).
class Renderer {
 public:
  virtual ~Renderer() = default;
  /// Uploads a mesh; `dynamic` marks one rewritten often by UpdateMesh. Bad indices draw nothing (one
  /// warning).
  virtual MeshHandle CreateMesh(const MeshData& mesh, bool dynamic) = 0;
  /// Replaces a mesh's vertices and triangles (cheap for small dynamic meshes); stale handles are ignored.
  virtual void UpdateMesh(MeshHandle handle, const MeshData& mesh) = 0;
  /// Frees a mesh; its handle and copies of it go stale. Null and stale handles are ignored.
  virtual void DestroyMesh(MeshHandle handle) = 0;
  /// Uploads an RGBA8 image, top row first [limit: width, height > 0]; `repeat` wraps, `linear` filters.
  virtual TextureHandle CreateTexture(int width, int height, const uint8_t* rgba, bool repeat,
                                      bool linear) = 0;
  /// Replaces a texture's pixels (RGBA8, top row first), resizing it when the size differs; stale handles and
  /// empty sizes are ignored.
  virtual void UpdateTexture(TextureHandle handle, int width, int height, const uint8_t* rgba) = 0;
  /// Frees a texture; null and stale handles are ignored.
  virtual void DestroyTexture(TextureHandle handle) = 0;
  /// Texture of rendered text (cached by text, size, colour and weight; evicted after some frames unused),
  /// its size in pixels in *w, *h; null for empty text or a missing font (one warning).
  virtual TextureHandle TextTexture(const std::string& text, int pixelSize, Vec4 color, int* w, int* h,
                                    bool bold = false) = 0;
  /// Draws a frame into the current framebuffer of `width` x `height` pixels [limit: > 0].
  virtual void Render(const RenderFrame& frame, int width, int height) = 0;
  /// Draws `frame` (world only) into the square render texture `name` of `size` pixels, made or resized
  /// on first use and kept for the renderer's life, and returns it (bottom row first: sample it upside
  /// down). Back ends without a GPU return null.
  virtual TextureHandle RenderToTexture(const std::string& name, const RenderFrame& frame, int size) {
    (void)name, (void)frame, (void)size;
    return {};
  }
  /// Counters of the last frame.
  virtual const RenderStats& Stats() const = 0;
};

}  // namespace ss
