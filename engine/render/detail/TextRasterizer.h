#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/detail/TtfFont.h"

namespace ss {

/// Turns UTF-8 text into RGBA pixels with SDL_ttf and DejaVu Sans; fonts are opened per size on first use.
class TextRasterizer {
 public:
  /// Starts SDL_ttf (reference counted); `regular` and `bold` are font file paths.
  TextRasterizer(std::string regular, std::string bold);
  ~TextRasterizer();
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  /// Renders `text` in `rgb` (alpha is glyph coverage) into `rgba`, top row first; false for empty text or
  /// no font.
  bool Rasterize(const std::string& text, int pixelSize, bool bold, Vec3 rgb, std::vector<uint8_t>& rgba,
                 int& width, int& height);
  /// Size in pixels the text would take; (0, 0) without a font.
  glm::ivec2 Measure(const std::string& text, int pixelSize, bool bold);

 private:
  TTF_Font* Font(int pixelSize, bool bold);

  std::string regular_, bold_;
  bool ttfStarted_ = false;
  bool warned_ = false;
  std::map<std::pair<int, bool>, TtfFontPtr> fonts_;
};

}  // namespace ss
