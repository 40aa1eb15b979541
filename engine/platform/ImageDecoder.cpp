/*
 * Turns PNG or JPEG bytes into tightly packed RGBA pixels. ReadHeader first finds the format and
 * size in the raw bytes, so Decode can refuse a wrong type or an oversized picture before
 * SDL_image allocates its pixels. The picture is then decoded, converted to RGBA and copied out
 * row by row, and a failed step returns nullopt with a reason.
 */
#include "engine/platform/ImageDecoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <memory>

namespace ss {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

void InitOnce() {
  static const bool done = [] {
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    return true;
  }();
  (void)done;
}

struct Header {
  const char* type;
  int width, height;
};

uint32_t BigEndian(std::string_view b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  return v;
}

// Size from the PNG IHDR chunk, or from the first JPEG start-of-frame marker, without decoding pixels.
std::optional<Header> ReadHeader(std::string_view b) {
  // The 8-byte signature, a 4-byte chunk length and the 4-byte type put the width at 16 and the
  // height at 20.
  if (b.size() >= 24 && b.substr(0, 8) == "\x89PNG\r\n\x1a\n")
    return Header{"PNG", static_cast<int>(BigEndian(b, 16, 4)), static_cast<int>(BigEndian(b, 20, 4))};
  if (b.size() < 4 || static_cast<uint8_t>(b[0]) != 0xFF || static_cast<uint8_t>(b[1]) != 0xD8)
    return std::nullopt;
  for (size_t at = 2; at + 9 <= b.size();) {
    if (static_cast<uint8_t>(b[at]) != 0xFF) return std::nullopt;
    const uint8_t marker = static_cast<uint8_t>(b[at + 1]);
    // Extra 0xFF bytes may pad a marker, so step one byte and look again.
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    const bool startOfFrame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame)
      return Header{"JPG", static_cast<int>(BigEndian(b, at + 7, 2)),
                    static_cast<int>(BigEndian(b, at + 5, 2))};
    // The length counts its own two bytes but not the marker: at 2 with length 16, the next marker
    // is at 20.
    at += 2 + BigEndian(b, at + 2, 2);
  }
  return std::nullopt;
}

}  // namespace

std::optional<DecodedImage> ImageDecoder::Decode(std::string_view bytes, std::string* error) {
  InitOnce();
  auto fail = [&](std::string why) -> std::optional<DecodedImage> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const std::optional<Header> header = ReadHeader(bytes);
  if (!header) return fail("not a PNG or JPEG picture");
  // A PNG side of 2^31 or more turns negative in the cast, so the lower bound refuses it too.
  if (header->width <= 0 || header->height <= 0 || header->width > kMaxSide || header->height > kMaxSide)
    return fail("picture of " + std::to_string(header->width) + " x " + std::to_string(header->height) +
                " pixels is outside 1.." + std::to_string(kMaxSide) + " per side");
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return fail(SDL_GetError());
  SurfacePtr decoded(IMG_LoadTyped_RW(rw, /*freesrc=*/1, header->type));
  if (!decoded) return fail(std::string("not a readable picture (") + IMG_GetError() + ")");
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) return fail(SDL_GetError());
  DecodedImage image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  const size_t row = static_cast<size_t>(image.width) * 4;
  SDL_LockSurface(rgba.get());
  // Rows are copied one by one because pitch may exceed width * 4 when SDL pads them.
  for (int y = 0; y < image.height; ++y)
    std::memcpy(image.rgba.data() + y * row, static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                row);
  SDL_UnlockSurface(rgba.get());
  return image;
}

}  // namespace ss
