#pragma once
// Turns the bytes of a JPEG or PNG file into RGBA pixels (SDL_image).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ss {

/// Pixels of a decoded picture: RGBA8, top row first.
struct DecodedImage {
  /// Width in pixels.
  int width = 0;
  /// Height in pixels.
  int height = 0;
  /// width * height * 4 bytes.
  std::vector<uint8_t> rgba;
};

/// Decodes pictures held in memory.
class ImageDecoder {
 public:
  /// Largest width or height accepted, in pixels; bigger pictures are refused before their pixels are made.
  static constexpr int kMaxSide = 4096;
  /// The picture in `bytes`; nullopt with `*error` set for bytes that are not a readable picture or one
  /// larger than kMaxSide.
  static std::optional<DecodedImage> Decode(std::string_view bytes, std::string* error);
};

}  // namespace ss
