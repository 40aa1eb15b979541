/*
 * Maps each label to a GPU texture through a string key, so a repeated request costs a lookup
 * instead of a rasterise and an upload. Get stamps an entry with the context's frame index, and
 * Evict takes the later of that stamp and the texture's last drawn frame. Entries hold handles, so
 * both look the texture up in the context each time.
 */
#include "engine/render/detail/GlTextCache.h"

#include <algorithm>

namespace ss {

using namespace gl;

namespace {

// The zero byte ends the text, so "A1" at size 12 and "A" at size 112 get different keys. Colours
// are rounded to bytes (0.5 gives 128), so nearly equal ones share a texture.
std::string TextKey(const std::string& text, int pixelSize, Vec3 rgb, bool bold) {
  std::string key;
  key.reserve(text.size() + 16);
  key += text;
  key += '\0';
  key += std::to_string(pixelSize);
  key += bold ? 'b' : 'r';
  for (int i = 0; i < 3; ++i) key += static_cast<char>(std::clamp(rgb[i], 0.f, 1.f) * 255.f + 0.5f);
  return key;
}

}  // namespace

GlTextCache::GlTextCache(GlRenderContext& context, std::string regular, std::string bold, int keepFrames)
    : context_(context), rasterizer_(std::move(regular), std::move(bold)), keepFrames_(keepFrames) {}

const GlTextCache::Entry* GlTextCache::Get(const std::string& content, int pixelSize, Vec3 rgb, bool bold) {
  if (content.empty()) return nullptr;
  const std::string key = TextKey(content, pixelSize, rgb, bold);
  if (auto it = entries_.find(key); it != entries_.end()) {
    if (context_.textures.Get(it->second.texture)) {
      it->second.lastUsed = context_.frameIndex;
      return &it->second;
    }
    entries_.erase(it);  // its texture was destroyed by hand: rasterise again
  }
  // The pixels live until the upload only: a kept buffer would hold the largest label ever drawn, and
  // misses are rare.
  std::vector<uint8_t> pixels;
  int w = 0, h = 0;
  if (!rasterizer_.Rasterize(content, pixelSize, bold, rgb, pixels, w, h)) return nullptr;
  ++context_.stats.textUploads;
  Entry& entry = entries_[key];
  entry = {context_.CreateTexture(w, h, pixels.data(), GL_LINEAR, GL_CLAMP_TO_EDGE), w, h,
           context_.frameIndex};
  return &entry;
}

void GlTextCache::Evict() {
  const uint64_t keep = static_cast<uint64_t>(std::max(keepFrames_, 1));
  const uint64_t now = context_.frameIndex;
  for (auto it = entries_.begin(); it != entries_.end();) {
    const GpuTexture* tex = context_.textures.Get(it->second.texture);
    const uint64_t lastUsed = std::max(it->second.lastUsed, tex ? tex->lastDrawn : 0);
    // Adding to lastUsed avoids unsigned wrap-around in the first frames. With keep at 3, a label
    // last used in frame 10 stays through frame 13 and goes in 14.
    if (lastUsed + keep < now) {
      context_.DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  context_.stats.cachedTexts = static_cast<int>(entries_.size());
}

}  // namespace ss
