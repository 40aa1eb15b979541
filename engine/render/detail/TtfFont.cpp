/*
 * Gives a font back to SDL_ttf when its owning pointer lets go.
 */
#include "engine/render/detail/TtfFont.h"

#include <SDL2/SDL_ttf.h>

namespace ss {

void TtfFontCloser::operator()(TTF_Font* font) const {
  if (font) TTF_CloseFont(font);
}

}  // namespace ss
