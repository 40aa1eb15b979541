#pragma once
// What every part of the GL renderer shares: the GPU copies of meshes and textures, the cache of what is
// bound, the frame counter and the frame's counters. One per renderer; made with it and used on the
// context's thread by the frame, the shadow cache, the stream batcher and the text cache alike.
#include <cstdint>
#include <vector>

#include "engine/render/HandlePool.h"
#include "engine/render/MeshData.h"
#include "engine/render/Renderer.h"
#include "engine/render/detail/GlApi.h"

namespace ss {

/// One vertex of an uploaded mesh.
struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

/// A mesh's vertex array and buffers, with what the passes need to know of its shape.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  Vec4 bounds{0.f};      // local bounding sphere: centre, radius
  bool faceted = false;  // each triangle's corners share one normal
  uint32_t version = 0;  // counts uploads, so that kept shadows see a changed shape
  bool dynamic = false;
  bool warned = false;
};

/// A texture and its size.
struct GpuTexture {
  GLuint id = 0;
  int width = 0, height = 0;
  uint64_t lastDrawn = 0;  // frame index; drawing a text texture keeps it cached
};

/// How a draw blends with what is behind it.
enum class Blend { None, Alpha, Additive };

/// Sets the GL blend state for `blend`.
void SetBlend(Blend blend);
/// Enables float vertex attribute `index` of `size` components at `offset` bytes into a `stride`-byte vertex.
void SetVertexLayout(GLuint index, GLint size, GLsizei stride, size_t offset);

/// The renderer's shared GPU resources and bound state.
class GlRenderContext {
 public:
  GlRenderContext() = default;
  GlRenderContext(const GlRenderContext&) = delete;
  GlRenderContext& operator=(const GlRenderContext&) = delete;
  /// Frees every mesh and texture still held.
  ~GlRenderContext();

  /// Makes the 1 x 1 white texture that stands in for a missing one.
  void CreateWhite();
  /// Uploads a mesh into fresh buffers.
  MeshHandle CreateMesh(const MeshData& data, bool dynamic);
  /// Re-uploads a mesh; false (with one warning per mesh) when its indices are bad and it draws nothing.
  bool Upload(GpuMesh& gpu, const MeshData& data);
  /// Frees a mesh's buffers; a stale handle does nothing.
  void DestroyMesh(MeshHandle handle);
  /// Uploads an RGBA8 image, top row first, into a new texture with the given filter and wrap.
  TextureHandle CreateTexture(int width, int height, const uint8_t* rgba, GLint filter, GLint wrap);
  /// Replaces a texture's pixels, resizing it when the size differs; the white one stays as it is.
  void UpdateTexture(TextureHandle handle, int width, int height, const uint8_t* rgba);
  /// Frees a texture; the white one lives as long as the renderer.
  void DestroyTexture(TextureHandle handle);

  /// Binds texture unit 0 to `id` unless it already is.
  void BindTexture(GLuint id);
  /// Binds a vertex array unless it already is.
  void BindVao(GLuint vao);
  /// The GL name of a texture, marked drawn this frame; the white texture for a null or stale handle.
  GLuint TextureId(TextureHandle handle);
  /// Draws a mesh with `model` set at uniform `modelLocation` of the program in use; nothing for a stale or
  /// empty mesh.
  void DrawMesh(MeshHandle handle, GLint modelLocation, const Mat4& model);
  /// Forgets what is bound, after GL calls that bound something behind the cache's back.
  void ForgetBindings();

  HandlePool<MeshHandle, GpuMesh> meshes;
  HandlePool<TextureHandle, GpuTexture> textures;
  TextureHandle white;
  GLuint whiteId = 0;
  uint64_t frameIndex = 0;
  RenderStats stats;
  int currentProgram = -1;  // mesh variant in use; -1 after any other program

 private:
  GLuint currentTexture_ = ~0u, currentVao_ = ~0u;
  std::vector<MeshVertex> vertexScratch_;
  MeshData normalScratch_;
};

}  // namespace ss
