#pragma once
// Reads the picture track of a video file frame by frame as RGBA (FFmpeg). Sound tracks are never decoded.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ss {

namespace detail {
class VideoCodec;
}

/// An open video file. On the desktop it is decoded a few pictures ahead on a thread of its own, so that
/// taking a picture costs no decoding; the page, which has one thread, decodes each picture as it is
/// taken. Any thread may open one; each is used by one thread at a time.
class VideoDecoder {
 public:
  /// Largest width or height accepted, in pixels.
  static constexpr int kMaxSide = 2048;
  /// Pictures decoded ahead of the one taken.
  static constexpr int kAhead = 2;

  /// What TryNextFrame found.
  enum class Next { Picture, NotYet, End };

  /// Opens `file`, its pictures shrunk to fit `fitWidth` x `fitHeight` when larger (0: their own size);
  /// null with `*error` set when it cannot be read, has no video stream, its codec is unknown or its
  /// picture is larger than kMaxSide.
  static std::unique_ptr<VideoDecoder> Open(const std::filesystem::path& file, std::string* error,
                                            int fitWidth = 0, int fitHeight = 0);
  /// Stops the decoding thread, if any, after the picture it is on.
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  /// Width in pixels of the pictures handed out.
  int width() const;
  /// Height in pixels of the pictures handed out.
  int height() const;
  /// Waits for the next picture and puts it in `rgba` (width * height * 4 bytes, top row first), its time
  /// from the start in `*seconds`; false at the end of the stream, on a damaged packet that ends it, or at
  /// a picture whose size differs from the first (it is refused before it is allocated).
  bool NextFrame(std::vector<uint8_t>& rgba, double* seconds);
  /// As NextFrame, but never waits for decoding: NotYet while the next picture is still being made, unless
  /// waiting is on (see SetWaitForPictures). The page decodes it on the spot and never answers NotYet.
  Next TryNextFrame(std::vector<uint8_t>& rgba, double* seconds);
  /// Waits until the next picture is decoded, leaving it to be taken; false when there is none. For a
  /// worker that hands the decoder on with a picture ready.
  bool WaitForNextFrame();
  /// Goes back to the first picture, dropping those decoded ahead; false when the file cannot seek (known
  /// once a start-over has been tried).
  bool Rewind();

  /// Whether TryNextFrame waits for a picture still being decoded (default on): on in unpaced runs
  /// (headless, tests), where decoding takes no game time and runs repeat exactly; off in the window,
  /// where no frame waits.
  static void SetWaitForPictures(bool wait);

 private:
  // Defined per target, with the constructor, which starts decoding, and the decoding methods.
  struct Impl;
  explicit VideoDecoder(std::unique_ptr<detail::VideoCodec> codec);
  static bool WaitsForPictures();
  int width_ = 0, height_ = 0;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ss
