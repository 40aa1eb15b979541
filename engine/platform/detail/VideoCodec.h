#pragma once
// The video back end (FFmpeg) sits in a module of its own on the desktop, loaded with the first video
// opened: linked into the program, FFmpeg's seventy libraries were mapped, relocated and initialised at
// every start, though few runs ever play a video. The page loads no modules and links its few decoders in.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ss::detail {

/// One open video file in the back end; VideoDecoder states the rules. Used by one thread at a time.
class VideoCodec {
 public:
  virtual ~VideoCodec() = default;
  /// Picture width in pixels.
  virtual int Width() const = 0;
  /// Picture height in pixels.
  virtual int Height() const = 0;
  /// The next picture as RGBA, top row first, and its time from the start in `*seconds`; false at the end.
  virtual bool NextFrame(std::vector<uint8_t>& rgba, double* seconds) = 0;
  /// Back to the first picture; false when the file cannot seek.
  virtual bool Rewind() = 0;
};

/// The module's entry point: opens `file` into `*out` (pictures up to `maxSide` pixels a side, handed out
/// shrunk to fit `fitWidth` x `fitHeight` when larger; 0: their own size), or leaves it null and sets
/// `*error`.
using OpenVideoCodecFn = void (*)(const char* file, int maxSide, int fitWidth, int fitHeight,
                                  std::unique_ptr<VideoCodec>* out, std::string* error);

/// The name the module exports its entry point under.
inline constexpr const char* kOpenVideoCodecSymbol = "ss_open_video_codec";

/// This target's entry point: the desktop loads the module on the first call, the page has the back end
/// linked in; null with `*error` set when there is none.
OpenVideoCodecFn VideoCodecEntry(std::string* error);

/// Loads the video module at `module` and finds its entry point; null with `*error` set when either fails.
/// The module stays loaded for the program's life. Desktop only.
OpenVideoCodecFn LoadVideoCodec(const std::filesystem::path& module, std::string* error);

}  // namespace ss::detail
