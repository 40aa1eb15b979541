#pragma once
// Reads the picture track of a video file frame by frame as RGBA (FFmpeg). Sound tracks are never decoded.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ss {

/// An open video file. Any thread may open one; each is used by one thread at a time. One picture is
/// decoded per NextFrame call.
class VideoDecoder {
 public:
  /// Largest width or height accepted, in pixels.
  static constexpr int kMaxSide = 2048;

  /// Opens `file`, its pictures shrunk to fit `fitWidth` x `fitHeight` when larger (0: their own size);
  /// null with `*error` set when it cannot be read, has no video stream, its codec is unknown or its
  /// picture is larger than kMaxSide.
  static std::unique_ptr<VideoDecoder> Open(const std::filesystem::path& file, std::string* error,
                                            int fitWidth = 0, int fitHeight = 0);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  /// Width in pixels of the pictures handed out.
  int width() const;
  /// Height in pixels of the pictures handed out.
  int height() const;
  /// Decodes the next picture into `rgba` (width * height * 4 bytes, top row first) and its time from the
  /// start in `*seconds`; false at the end of the stream, on a damaged packet that ends it, or at a
  /// picture whose size differs from the first (it is refused before it is allocated).
  bool NextFrame(std::vector<uint8_t>& rgba, double* seconds);
  /// Goes back to the first picture; false when the file cannot seek.
  bool Rewind();

 private:
  struct Impl;
  explicit VideoDecoder(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace ss
