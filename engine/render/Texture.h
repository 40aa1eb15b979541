#pragma once
#include <cstdint>
#include <vector>

namespace ss {

/// Pixels made at run time (a decoded picture, a video frame) for UI images to show. The scene renderer
/// uploads it when first drawn and again whenever its version changes.
class Texture {
 public:
  /// An empty texture of 0 x 0 pixels.
  Texture() = default;
  /// A texture of `width` x `height` transparent pixels [limit: >= 0].
  Texture(int width, int height) {
    SetPixels(width, height, std::vector<uint8_t>(size_t(width) * height * 4));
  }

  /// Width in pixels.
  int width() const { return width_; }
  /// Height in pixels.
  int height() const { return height_; }
  /// RGBA8 pixels, top row first.
  const std::vector<uint8_t>& rgba() const { return rgba_; }
  /// Changes on every SetPixels.
  uint64_t version() const { return version_; }
  /// Replaces size and pixels; a pixel count that does not match the size empties the texture.
  void SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    const bool fits = width > 0 && height > 0 && rgba.size() == size_t(width) * height * 4;
    width_ = fits ? width : 0;
    height_ = fits ? height : 0;
    rgba_ = fits ? std::move(rgba) : std::vector<uint8_t>{};
    ++version_;
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> rgba_;
  uint64_t version_ = 0;
};

}  // namespace ss
