#pragma once
#include <memory>

typedef struct _TTF_Font TTF_Font;

namespace ss {

/// Closes an SDL_ttf font.
struct TtfFontCloser {
  void operator()(TTF_Font* font) const;
};

/// An open SDL_ttf font, closed when the pointer goes.
using TtfFontPtr = std::unique_ptr<TTF_Font, TtfFontCloser>;

}  // namespace ss
