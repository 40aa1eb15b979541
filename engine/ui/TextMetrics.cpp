/*
 * Measures text by splitting it into lines, sizing each at a fixed base size and scaling the total
 * to the requested size. The fonts are opened on the first Measure call and kept until exit. Where
 * no font is available, sizes are estimated from the character count.
 */
#include "engine/ui/TextMetrics.h"

#include "engine/render/detail/TtfFont.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <string_view>

#include "engine/core/Log.h"

namespace ss {
namespace {

constexpr int kBasePixels = 64;
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Holds SDL_ttf open for the program's life; TTF_Init is reference counted, so the renderer's own
// start and stop leave these fonts valid.
class Fonts {
 public:
  Fonts() {
    // On failure both fonts stay null, which sends every line to the estimate, and started_ stays
    // false so the destructor skips TTF_Quit.
    if (TTF_Init() != 0) {
      Log::Warn(std::string("text metrics: SDL_ttf failed to start (") + TTF_GetError() +
                "); text sizes are estimated");
      return;
    }
    started_ = true;
    regular_ = Open(kRegularFont);
    bold_ = Open(kBoldFont);
  }
  ~Fonts() {
    regular_.reset();  // the fonts close before the library stops
    bold_.reset();
    if (started_) TTF_Quit();
  }
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // Bold falls back to the regular face when its own file did not open; the result is null when
  // the regular one is missing too.
  TTF_Font* Get(bool bold) const { return bold && bold_ ? bold_.get() : regular_.get(); }

 private:
  static TtfFontPtr Open(const char* path) {
    TtfFontPtr font(TTF_OpenFont(path, kBasePixels));
    if (!font)
      Log::Warn(std::string("text metrics: cannot open ") + path + " (" + TTF_GetError() +
                "); install fonts-dejavu-core. Text sizes are estimated");
    return font;
  }

  bool started_ = false;
  TtfFontPtr regular_;
  TtfFontPtr bold_;
};

uint64_t& Count() {
  static uint64_t count = 0;
  return count;
}

size_t CodePoints(std::string_view s) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte "é" counts
  // once.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Width and height of one line at the base size.
Vec2 MeasureLine(TTF_Font* font, const std::string& line) {
  int w = 0, h = 0;
  // An empty line skips the size call and keeps width 0, but still takes a full line's height.
  if (font && (line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0))
    return Vec2{float(w), float(TTF_FontLineSkip(font))};
  // For "abc" this gives 3 x 35.2 = 105.6 wide and 74.88 high.
  return Vec2{0.55f * kBasePixels * float(CodePoints(line)), 1.17f * kBasePixels};
}

}  // namespace

Vec2 TextMetrics::Measure(const std::string& text, float fontSize, bool bold) {
  ++Count();
  static const Fonts fonts;
  TTF_Font* font = fonts.Get(bold);
  Vec2 total{0.f};
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    const Vec2 line = MeasureLine(font, text.substr(start, end == std::string::npos ? end : end - start));
    // The widest line sets the width and heights add up. A trailing '\n' adds one more empty line,
    // and an empty string counts as one line.
    total = Vec2{std::max(total.x, line.x), total.y + line.y};
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // At size 40 the factor is 0.625, so the estimated "abc" becomes 66 x 46.8.
  return total * (fontSize / kBasePixels);
}

uint64_t TextMetrics::measureCount() { return Count(); }

}  // namespace ss
