#include "engine/platform/VideoDecoder.h"

#include "engine/platform/detail/VideoCodec.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "tests/engine/platform/PlatformTestUtil.h"
#include "tests/support/TinyClip.h"

namespace ss {
namespace {

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// A valid WAV of 0.1 s of silence: a file FFmpeg opens that has sound but no picture.
std::string SilentWav() {
  // Gives the low n bytes of v, lowest first, as RIFF stores numbers: le(8000, 4) is 40 1F 00 00
  // in hex.
  auto le = [](uint32_t v, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    return out;
  };
  // At 8000 samples a second, 800 samples last 0.1 s. With 2 bytes each that is 1600 data bytes,
  // and the RIFF size becomes 36 + 1600 = 1636, which is the file without its first 8 bytes.
  const uint32_t samples = 800, dataBytes = samples * 2;
  return "RIFF" + le(36 + dataBytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) +
         le(16000, 4) + le(2, 2) + le(16, 2) + "data" + le(dataBytes, 4) + std::string(dataBytes, '\0');
}

// A size whose rows the scaler's vector code overruns without a padded target (found at 120 x 160).
TEST(VideoDecoder, PicturesOfAnyWidthDecodeWithoutWritingPastTheirPixels) {
  test::TempDir dir;
  for (const std::pair<int, int>& size : {std::pair{120, 160}, std::pair{34, 18}, std::pair{2, 2}}) {
    std::string error;
    const auto file = dir / ("clip" + std::to_string(size.first) + ".mp4");
    ASSERT_TRUE(test::EncodeTinyClip(file, size.first, size.second, 2, 10, &error)) << error;
    std::unique_ptr<VideoDecoder> video = VideoDecoder::Open(file, &error);
    ASSERT_TRUE(video) << error;
    // The caller's buffer is exactly the picture: anything written past it would corrupt the heap.
    std::vector<uint8_t> rgba;
    int pictures = 0;
    while (video->NextFrame(rgba, nullptr)) {
      EXPECT_EQ(rgba.size(), static_cast<size_t>(size.first) * size.second * 4);
      ++pictures;
    }
    EXPECT_EQ(pictures, 2) << size.first << " x " << size.second;
  }
}

TEST(VideoDecoder, AClipDecodesEveryPictureInOrderAndStartsOverOnRewind) {
  test::TempDir dir;
  std::string error;
  ASSERT_TRUE(test::EncodeTinyClip(dir / "clip.mp4", 32, 24, 4, 10, &error)) << error;
  std::unique_ptr<VideoDecoder> video = VideoDecoder::Open(dir / "clip.mp4", &error);
  ASSERT_TRUE(video) << error;
  EXPECT_EQ(video->width(), 32);
  EXPECT_EQ(video->height(), 24);

  std::vector<uint8_t> rgba;
  std::vector<int> greys;
  std::vector<double> times;
  double seconds = -1;
  while (video->NextFrame(rgba, &seconds)) {
    ASSERT_EQ(rgba.size(), 32u * 24u * 4u);
    greys.push_back(rgba[(12 * 32 + 16) * 4]);
    times.push_back(seconds);
  }
  ASSERT_EQ(greys.size(), 4u);
  for (size_t i = 0; i < greys.size(); ++i) {
    EXPECT_NEAR(times[i], 0.1 * static_cast<double>(i), 1e-6) << i;
    if (i > 0) {
      EXPECT_GT(greys[i], greys[i - 1] + 20) << "picture " << i << " should be lighter";
    }
  }

  ASSERT_TRUE(video->Rewind());
  ASSERT_TRUE(video->NextFrame(rgba, &seconds));
  EXPECT_NEAR(seconds, 0.0, 1e-6);
  EXPECT_NEAR(rgba[(12 * 32 + 16) * 4], greys[0], 4);
}

TEST(VideoDecoder, FilesWithoutAPlayablePictureAreRefusedWithAReason) {
  test::TempDir dir;
  std::string clipError;
  ASSERT_TRUE(test::EncodeTinyClip(dir / "good.mp4", 32, 24, 3, 10, &clipError)) << clipError;
  const std::string clip = test::ReadFileBytes(dir / "good.mp4");
  WriteFile(dir / "page.mp4", "<html>502 Bad Gateway</html>");
  WriteFile(dir / "empty.mp4", "");
  WriteFile(dir / "sound.wav", SilentWav());
  WriteFile(dir / "cut.mp4", clip.substr(0, clip.size() / 3));  // the index is at the end, so it is lost
  for (const char* name : {"page.mp4", "empty.mp4", "sound.wav", "cut.mp4", "missing.mp4"}) {
    std::string error;
    EXPECT_EQ(VideoDecoder::Open(dir / name, &error), nullptr) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  std::string error;
  EXPECT_EQ(VideoDecoder::Open(dir / "sound.wav", &error), nullptr);
  EXPECT_NE(error.find("no video stream"), std::string::npos) << error;
}

// The back end is a module loaded on the first video; without it videos are refused, not fatal.
TEST(VideoDecoder, AVideoModuleThatCannotBeLoadedIsRefusedWithAReason) {
  test::TempDir dir;
  WriteFile(dir / "not_a_library.so", "plain text");
  // libm is a real library with no video codec in it, so here the refusal has to come from what
  // the module lacks, not from a failure to load it.
  for (const std::filesystem::path& module :
       {dir / "missing.so", dir / "not_a_library.so", std::filesystem::path("libm.so.6")}) {
    std::string error;
    EXPECT_EQ(detail::LoadVideoCodec(module, &error), nullptr) << module;
    EXPECT_NE(error.find("video decoding is not available"), std::string::npos) << module << ": " << error;
  }
}

// A grey JPEG picture of `side` x `side` pixels.
std::string GreyJpeg(const test::TempDir& dir, int side) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 90, 90, 90, 255));
  const auto file = dir / ("grey" + std::to_string(side) + ".jpg");
  EXPECT_EQ(IMG_SaveJPG(s, file.c_str(), 90), 0) << IMG_GetError();
  SDL_FreeSurface(s);
  return test::ReadFileBytes(file);
}

// A motion-JPEG stream is a run of JPEG pictures, each with a size of its own: here 16 x 16 ones with a
// 1024 x 1024 picture after the third (within the size cap, so only the change of size refuses it).
std::string GrowingMotionJpeg(const test::TempDir& dir) {
  const std::string small = GreyJpeg(dir, 16);
  return small + small + small + GreyJpeg(dir, 1024) + small;
}

TEST(VideoDecoder, APictureLargerThanTheFirstEndsTheStreamBeforeItIsMade) {
  test::TempDir dir;
  const auto file = dir / "growing.mjpeg";
  WriteFile(file, GrowingMotionJpeg(dir));
  std::string error;
  std::unique_ptr<VideoDecoder> video = VideoDecoder::Open(file, &error);
  ASSERT_TRUE(video) << error;
  EXPECT_EQ(video->width(), 16);
  EXPECT_EQ(video->height(), 16);
  std::vector<uint8_t> rgba;
  double seconds = 0;
  int pictures = 0;
  while (video->NextFrame(rgba, &seconds)) {
    ++pictures;
    EXPECT_EQ(rgba.size(), 16u * 16u * 4u);
  }
  EXPECT_EQ(pictures, 3) << "the stream stops at the 1024 x 1024 picture";
}

TEST(VideoDecoder, PicturesLargerThanTheFitBoxAreHandedOutShrunk) {
  test::TempDir dir;
  const auto file = dir / "wide.mp4";
  std::string error;
  ASSERT_TRUE(test::EncodeTinyClip(file, 320, 80, 2, 10, &error)) << error;
  std::unique_ptr<VideoDecoder> video = VideoDecoder::Open(file, &error, 100, 100);
  ASSERT_TRUE(video) << error;
  EXPECT_EQ(video->width(), 100);
  EXPECT_EQ(video->height(), 25);
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(video->NextFrame(rgba, nullptr));
  EXPECT_EQ(rgba.size(), 100u * 25u * 4u);
  EXPECT_NEAR(rgba[(12 * 100 + 50) * 4], 40, 12) << "the first picture's grey survives the scaling";
}

// Decoding runs on the decoder's own thread: with waiting off (the window), taking a picture costs a small
// part of making one, however large the pictures.
TEST(VideoDecoder, WithWaitingOffTakingAPictureNeverWaitsForItsDecoding) {
  test::TempDir dir;
  const auto file = dir / "large.mp4";
  std::string error;
  constexpr int kPictures = 8;
  ASSERT_TRUE(test::EncodeTinyClip(file, 2048, 2048, kPictures, 10, &error)) << error;
  using Clock = std::chrono::steady_clock;
  std::vector<uint8_t> rgba;
  double seconds = 0;

  std::unique_ptr<VideoDecoder> waited = VideoDecoder::Open(file, &error);
  ASSERT_TRUE(waited) << error;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kPictures; ++i) ASSERT_TRUE(waited->NextFrame(rgba, &seconds));
  const double perPicture = std::chrono::duration<double>(Clock::now() - start).count() / kPictures;

  struct WaitingOff {
    WaitingOff() { VideoDecoder::SetWaitForPictures(false); }
    ~WaitingOff() { VideoDecoder::SetWaitForPictures(true); }
  } windowed;
  std::unique_ptr<VideoDecoder> polled = VideoDecoder::Open(file, &error);
  ASSERT_TRUE(polled) << error;
  int pictures = 0;
  double longest = 0;
  for (VideoDecoder::Next next = VideoDecoder::Next::NotYet; next != VideoDecoder::Next::End;) {
    const Clock::time_point before = Clock::now();
    next = polled->TryNextFrame(rgba, &seconds);
    longest = std::max(longest, std::chrono::duration<double>(Clock::now() - before).count());
    pictures += next == VideoDecoder::Next::Picture;
    if (next == VideoDecoder::Next::NotYet) std::this_thread::yield();
  }
  EXPECT_EQ(pictures, kPictures);
  EXPECT_LT(longest, perPicture / 2) << "one picture takes " << perPicture << " s to make";
}

}  // namespace
}  // namespace ss
