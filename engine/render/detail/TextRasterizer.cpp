/*
 * Turns a string into tightly packed RGBA bytes by rendering it through SDL_ttf and converting the
 * surface that comes back. Rasterizing and measuring both take their font from one cache keyed by
 * clamped size and weight, which opens a file on the first request and keeps it until destruction.
 */
#include "engine/render/detail/TextRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace ss {

TextRasterizer::TextRasterizer(std::string regular, std::string bold)
    : regular_(std::move(regular)), bold_(std::move(bold)) {
  ttfStarted_ = TTF_Init() == 0;
  if (!ttfStarted_) Log::Error(std::string("Text: SDL_ttf failed to start (") + TTF_GetError() + ")");
}

TextRasterizer::~TextRasterizer() {
  fonts_.clear();  // every font closes before the library stops
  if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextRasterizer::Font(int pixelSize, bool bold) {
  // Clamping comes before the key is built, so out-of-range sizes share one entry: 0 and -5 both
  // use size 1, and 900 uses 512.
  pixelSize = std::clamp(pixelSize, 1, 512);
  const auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  TTF_Font* font = ttfStarted_ ? TTF_OpenFont((bold ? bold_ : regular_).c_str(), pixelSize) : nullptr;
  if (!font && !warned_) {
    Log::Warn("Text: cannot open font '" + (bold ? bold_ : regular_) + "' (" + TTF_GetError() +
              "); text will not show. Install fonts-dejavu-core");
    warned_ = true;
  }
  // A failed open is stored as null too, so the same size and weight never touches the disk again.
  fonts_[key] = TtfFontPtr(font);
  return font;
}

bool TextRasterizer::Rasterize(const std::string& text, int pixelSize, bool bold, Vec3 rgb,
                               std::vector<uint8_t>& rgba, int& width, int& height) {
  width = height = 0;
  TTF_Font* font = text.empty() ? nullptr : Font(pixelSize, bold);
  if (!font) return false;
  // Adding 0.5 rounds to nearest instead of truncating: 0.5 gives 127.5 + 0.5 = 128.
  const auto channel = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  const SDL_Color color{channel(rgb.r), channel(rgb.g), channel(rgb.b), 255};
  // Wrap length 0 breaks lines only at newlines in the text.
  SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, 0);
  if (!rendered) return false;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);  // RGBA bytes
  SDL_FreeSurface(rendered);
  if (!converted) return false;
  width = converted->w;
  height = converted->h;
  rgba.resize(static_cast<size_t>(width) * height * 4);
  // Rows are copied one by one because the surface's pitch may be larger than width * 4, while the
  // output has no padding.
  for (int row = 0; row < height; ++row)
    std::memcpy(rgba.data() + static_cast<size_t>(row) * width * 4,
                static_cast<const uint8_t*>(converted->pixels) + static_cast<size_t>(row) * converted->pitch,
                static_cast<size_t>(width) * 4);
  SDL_FreeSurface(converted);
  return width > 0 && height > 0;
}

glm::ivec2 TextRasterizer::Measure(const std::string& text, int pixelSize, bool bold) {
  TTF_Font* font = text.empty() ? nullptr : Font(pixelSize, bold);
  glm::ivec2 size{0};
  if (font) TTF_SizeUTF8(font, text.c_str(), &size.x, &size.y);
  return size;
}

}  // namespace ss
