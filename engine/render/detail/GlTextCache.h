#pragma once
// The text cache: one texture per distinct label (text, size, colour, weight), rasterised on the first
// frame that asks for it and freed once no frame has asked for it or drawn it for a while. It runs inside
// the frame, when the stream batcher meets a label and at the frame's end (eviction), and whenever game
// code asks for a text texture directly.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/detail/GlRenderContext.h"
#include "engine/render/detail/TextRasterizer.h"

namespace ss {

/// Text textures by content, kept while in use.
class GlTextCache {
 public:
  /// A cached label's texture and its size in pixels.
  struct Entry {
    TextureHandle texture;
    int width = 0, height = 0;
    uint64_t lastUsed = 0;  // frame index
  };

  /// Rasterises with the fonts at `regular` and `bold`; an entry lives `keepFrames` frames unused [limit: >=
  /// 1].
  GlTextCache(GlRenderContext& context, std::string regular, std::string bold, int keepFrames);
  GlTextCache(const GlTextCache&) = delete;
  GlTextCache& operator=(const GlTextCache&) = delete;

  /// The label's texture, rasterised on a miss and marked used this frame; null for empty text or no font.
  const Entry* Get(const std::string& text, int pixelSize, Vec3 rgb, bool bold);
  /// Once a frame, at its end: frees the labels neither asked for nor drawn in the last keepFrames frames.
  void Evict();

 private:
  GlRenderContext& context_;
  TextRasterizer rasterizer_;
  int keepFrames_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace ss
