#include "engine/platform/ImageDecoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine/platform/PlatformTestUtil.h"
#include "tests/support/TinyClip.h"

namespace ss {
namespace {

// A `width` x `height` picture, red on the left half and blue on the right (whole 8 x 8 blocks survive
// JPEG), saved by SDL_image as `type`.
std::string SavedPicture(const test::TempDir& dir, const std::string& type, int width = 16, int height = 8) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      const bool left = x < width / 2;
      const uint8_t px[4] = {uint8_t(left ? 255 : 0), 0, uint8_t(left ? 0 : 255), 255};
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
  for (const std::string& type : {std::string("png"), std::string("jpg")}) {
    std::string error;
    const std::optional<DecodedImage> image = ImageDecoder::Decode(SavedPicture(dir, type), &error);
    ASSERT_TRUE(image) << type << ": " << error;
    EXPECT_EQ(image->width, 16) << type;
    EXPECT_EQ(image->height, 8) << type;
    ASSERT_EQ(image->rgba.size(), 16u * 8u * 4u);
    const int tolerance = type == "png" ? 0 : 40;  // JPEG is lossy
    const uint8_t* left = &image->rgba[(3 * 16 + 3) * 4];
    const uint8_t* right = &image->rgba[(5 * 16 + 12) * 4];
    EXPECT_NEAR(left[0], 255, tolerance) << type;
    EXPECT_NEAR(left[2], 0, tolerance) << type;
    EXPECT_NEAR(right[0], 0, tolerance) << type;
    EXPECT_NEAR(right[2], 255, tolerance) << type;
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

// The JPEG that a scan of our own misread: after the start marker, a restart marker (which has no length)
// followed by two stray bytes that such a scan takes for one, landing on a false 16 x 16 frame header
// hidden inside an APP1 segment. libjpeg skips the stray bytes and the APP1 segment and reads the real
// header, here patched to 5000 x 5000.
std::string JpegWithAFalseHeaderBehindARestartMarker(const std::string& real) {
  std::string patched = real;
  const size_t sof = patched.find("\xFF\xC0");
  EXPECT_NE(sof, std::string::npos);
  patched[sof + 5] = '\x13', patched[sof + 6] = '\x88';  // height 5000
  patched[sof + 7] = '\x13', patched[sof + 8] = '\x88';  // width 5000
  const std::string falseHeader(
      "\xFF\xC0\x00\x11\x08\x00\x10\x00\x10\x03\x01\x11\x00\x02\x11\x01\x03\x11\x01", 19);
  std::string app1 = std::string("\xFF\xE1", 2);
  const size_t app1Length = 2 + 4 + falseHeader.size();
  app1 += static_cast<char>(app1Length >> 8);
  app1 += static_cast<char>(app1Length & 0xFF);
  app1 += std::string(4, '\0') + falseHeader;
  // Restart marker at 2, stray "length" 0x000A at 4: the misreading scan goes on at 2 + 2 + 10 = 14, where
  // the APP1 payload (which begins at 10) holds the false header after its four padding bytes.
  return patched.substr(0, 2) + std::string("\xFF\xD0\x00\x0A", 4) + app1 + patched.substr(2);
}

TEST(ImageDecoder, TheSizeCheckedIsTheOneTheDecoderReadsNotAFalseHeaderBeforeIt) {
  test::TempDir dir;
  const std::string crafted = JpegWithAFalseHeaderBehindARestartMarker(SavedPicture(dir, "jpg"));
  std::string error;
  EXPECT_FALSE(ImageDecoder::Decode(crafted, &error));
  EXPECT_NE(error.find("5000 x 5000"), std::string::npos) << error;
}

TEST(ImageDecoder, APictureLargerThanTheFitBoxShrinksKeepingItsProportionsAndColours) {
  test::TempDir dir;
  for (const std::string& type : {std::string("png"), std::string("jpg")}) {
    std::string error;
    const std::optional<DecodedImage> image =
        ImageDecoder::Decode(SavedPicture(dir, type, 256, 64), &error, 32, 32);
    ASSERT_TRUE(image) << type << ": " << error;
    EXPECT_EQ(image->width, 32) << type;
    EXPECT_EQ(image->height, 8) << type;
    ASSERT_EQ(image->rgba.size(), 32u * 8u * 4u);
    EXPECT_NEAR(image->rgba[(4 * 32 + 4) * 4 + 0], 255, 40) << type;
    EXPECT_NEAR(image->rgba[(4 * 32 + 28) * 4 + 2], 255, 40) << type;
    // A small picture keeps its own size.
    EXPECT_EQ(ImageDecoder::Decode(SavedPicture(dir, type), &error, 32, 32)->width, 16) << type;
  }
}

}  // namespace
}  // namespace ss
