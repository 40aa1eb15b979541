#pragma once
#include <memory>

#include "engine/render/HandlePool.h"
#include "engine/render/Renderer.h"

namespace ss {

class TextRasterizer;

/// Renderer for headless runs: hands out real handles and measures text, draws nothing.
class NullRenderer final : public Renderer {
 public:
  NullRenderer();
  ~NullRenderer() override;
  /// Registers a mesh handle; the data is not kept.
  MeshHandle CreateMesh(const MeshData& mesh, bool dynamic) override;
  /// Nothing to do.
  void UpdateMesh(MeshHandle, const MeshData&) override {}
  /// Releases the handle.
  void DestroyMesh(MeshHandle handle) override { meshes_.Remove(handle); }
  /// Registers a texture handle.
  TextureHandle CreateTexture(int width, int height, const uint8_t* rgba, bool repeat, bool linear) override;
  /// Nothing to do.
  void UpdateTexture(TextureHandle, int, int, const uint8_t*) override {}
  /// Releases the handle.
  void DestroyTexture(TextureHandle handle) override { textures_.Remove(handle); }
  /// One shared handle for all text, with the size SDL_ttf measures.
  TextureHandle TextTexture(const std::string& text, int pixelSize, Vec4 color, int* w, int* h,
                            bool bold = false) override;
  /// Counts nothing: no drawing happens.
  void Render(const RenderFrame&, int, int) override {}
  /// Always zero.
  const RenderStats& Stats() const override { return stats_; }

 private:
  struct Empty {};
  HandlePool<MeshHandle, Empty> meshes_;
  HandlePool<TextureHandle, Empty> textures_;
  TextureHandle textHandle_;
  std::unique_ptr<TextRasterizer> text_;
  RenderStats stats_;
};

}  // namespace ss
