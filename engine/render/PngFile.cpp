/*
 * Checks the buffer size, wraps the pixels in an SDL surface and saves that as a PNG, logging
 * whichever step fails.
 */
#include "engine/render/PngFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/core/Log.h"

namespace ss {

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    Log::Error("PNG '" + path + "': pixel buffer does not match " + std::to_string(width) + " x " +
               std::to_string(height));
    return false;
  }
  // The surface borrows the pixels without copying, so rgba must outlive it; saving only reads
  // them, which makes the const_cast acceptable. On little-endian machines ABGR8888 means the
  // bytes R, G, B, A in memory.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height,
                                                            32, width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) {
    Log::Error("PNG '" + path + "': " + SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok)
    Log::Error("PNG '" + path + "' not written (" + IMG_GetError() +
               "); check the folder exists and is writable");
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace ss
