#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace ss {

/// Layout metrics of UI text, measured with SDL_ttf and DejaVu Sans (the renderer's font). Drawing is
/// the renderer's job; this only answers how much room a string takes.
class TextMetrics {
 public:
  /// Width and height of `text` (UTF-8, lines split at '\n') at `fontSize` pixels, in the same pixels;
  /// without the font file an estimate from the character count, with one warning [limit: fontSize > 0].
  static Vec2 Measure(const std::string& text, float fontSize, bool bold);
  /// How many times Measure has run since the program started (for tests and benchmarks of caching).
  static uint64_t measureCount();
};

}  // namespace ss

// Strings are measured once at a fixed 64-pixel font and scaled to the asked size, so one pair of fonts
// serves every size; hinting makes real glyph widths differ from that by a pixel or so at small sizes.
