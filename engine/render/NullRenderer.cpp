/*
 * Stands in for a drawing renderer by handing out pool handles with empty values behind them,
 * while text is still measured so that layout gets sizes. The text handle is taken from textures_,
 * which must therefore stay declared before it.
 */
#include "engine/render/NullRenderer.h"

#include "engine/render/detail/GlRenderer.h"
#include "engine/render/detail/TextRasterizer.h"

namespace ss {

NullRenderer::NullRenderer()
    : textHandle_(textures_.Add({})),
      text_(std::make_unique<TextRasterizer>(GlRendererSettings{}.fontPath,
                                             GlRendererSettings{}.boldFontPath)) {}

NullRenderer::~NullRenderer() = default;

MeshHandle NullRenderer::CreateMesh(const MeshData&, bool) { return meshes_.Add({}); }

TextureHandle NullRenderer::CreateTexture(int, int, const uint8_t*, bool, bool) { return textures_.Add({}); }

TextureHandle NullRenderer::TextTexture(const std::string& text, int pixelSize, Vec4, int* w, int* h,
                                        bool bold) {
  const glm::ivec2 size = text_->Measure(text, pixelSize, bold);
  if (w) *w = size.x;
  if (h) *h = size.y;
  // Empty text gets a default handle, though its measured size has already been written.
  return text.empty() ? TextureHandle{} : textHandle_;
}

}  // namespace ss
