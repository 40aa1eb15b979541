/*
 * Feeds ImageDecoder real PNG and JPEG bytes and checks size and pixels, then feeds it damaged or
 * foreign bytes and expects a refusal with a reason. Good input is not stored in the repository:
 * SavedPicture draws it, saves it through SDL_image and reads the file back. The refusal cases
 * start from the same PNG, cut short or with its header altered.
 */
#include "engine/platform/ImageDecoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine/platform/PlatformTestUtil.h"
#include "tests/support/TinyClip.h"

namespace ss {
namespace {

// A 16 x 8 picture, red on the left half and blue on the right (whole 8 x 8 blocks survive JPEG), saved by
// SDL_image as `type`.
std::string SavedPicture(const test::TempDir& dir, const std::string& type) {
  // RGBA32 means the bytes lie in the order R, G, B, A on any endianness, which is why four bytes
  // can be copied straight into a pixel.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      // Rows are stepped by pitch because SDL may pad them beyond 16 * 4 bytes.
      uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      const uint8_t px[4] = {uint8_t(x < 8 ? 255 : 0), 0, uint8_t(x < 8 ? 0 : 255), 255};
      std::memcpy(p, px, 4);
    }
  const std::filesystem::path file = dir / ("picture." + type);
  const int rc = type == "png" ? IMG_SavePNG(s, file.c_str()) : IMG_SaveJPG(s, file.c_str(), 100);
  SDL_FreeSurface(s);
  EXPECT_EQ(rc, 0) << IMG_GetError();
  return test::ReadFileBytes(file);
}

TEST(ImageDecoder, PngAndJpegBytesDecodeToTheirOwnSizeAndColours) {
  test::TempDir dir;
  for (const std::string type : {"png", "jpg"}) {
    std::string error;
    const std::optional<DecodedImage> image = ImageDecoder::Decode(SavedPicture(dir, type), &error);
    ASSERT_TRUE(image) << type << ": " << error;
    EXPECT_EQ(image->width, 16) << type;
    EXPECT_EQ(image->height, 8) << type;
    ASSERT_EQ(image->rgba.size(), 16u * 8u * 4u);
    const int tolerance = type == "png" ? 0 : 40;  // JPEG is lossy
    // The result has no row padding, so a pixel starts at (y * width + x) * 4. Column 3 of row 3
    // is at byte 204, in the red half; column 12 of row 5 is at byte 368, in the blue half.
    const uint8_t* left = &image->rgba[(3 * 16 + 3) * 4];
    const uint8_t* right = &image->rgba[(5 * 16 + 12) * 4];
    EXPECT_NEAR(left[0], 255, tolerance) << type;
    EXPECT_NEAR(left[2], 0, tolerance) << type;
    EXPECT_NEAR(right[0], 0, tolerance) << type;
    EXPECT_NEAR(right[2], 255, tolerance) << type;
    // JPEG stores no alpha, so the decoder has to fill in opaque pixels itself.
    EXPECT_EQ(image->rgba[3], 255) << type;
  }
}

TEST(ImageDecoder, BytesThatAreNoReadablePictureAreRefusedWithAReason) {
  test::TempDir dir;
  const std::string png = SavedPicture(dir, "png");
  std::string hugePng = png;
  // A PNG keeps its width as four big-endian bytes at offset 16, after the 8-byte signature and
  // the length and type of the first chunk. 00 01 00 00 reads as 65536.
  hugePng[16] = 0x00, hugePng[17] = 0x01, hugePng[18] = 0x00, hugePng[19] = 0x00;  // width 65536
  // Forty bytes hold the signature and the complete 25-byte header chunk, 33 in all, plus 7 bytes
  // of what follows. The size is therefore readable but the pixels are not there.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"an error page", "<html><body>404 Not Found</body></html>"},
      {"a truncated PNG", png.substr(0, 40)},
      {"a PNG whose header claims 65536 pixels across", hugePng},
      {"a JPEG marker and nothing else", std::string("\xFF\xD8\xFF\xE0", 4)},
      {"a GIF, not one of the two accepted kinds", "GIF89a\x01\x00\x01\x00\x80\x00\x00"},
  };
  for (const auto& [what, bytes] : cases) {
    std::string error;
    EXPECT_FALSE(ImageDecoder::Decode(bytes, &error)) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
}

}  // namespace
}  // namespace ss
