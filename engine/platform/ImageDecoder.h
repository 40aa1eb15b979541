#pragma once
// Turns the bytes of a JPEG or PNG file into RGBA pixels (libjpeg, SDL_image for PNG). Safe on any thread.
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
  /// The picture in `bytes`, shrunk (keeping its proportions) to fit `fitWidth` x `fitHeight` pixels when
  /// larger (0: its own size); nullopt with `*error` set for bytes that are not a readable picture, or one
  /// whose size, as the decoder itself reads it, is larger than kMaxSide.
  static std::optional<DecodedImage> Decode(std::string_view bytes, std::string* error, int fitWidth = 0,
                                            int fitHeight = 0);
};

}  // namespace ss

// A JPEG's size is the one libjpeg reads from the frame header it will decode, wherever that sits among the
// markers: a scan of our own can be led to an earlier, false header. A PNG's size is its first chunk,
// which must be IHDR for any decoder to read it.
