// The page has one thread and loads no modules: FFmpeg's decoders are linked in, and each picture is
// decoded on the spot when it is taken. Pictures are fitted to the size they are shown at, so one costs
// little; and as taking one always has it at once, unpaced runs in the page repeat as on the desktop.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/VideoDecoder.h"
#include "engine/platform/detail/VideoCodec.h"

extern "C" void ss_open_video_codec(const char* file, int maxSide, int fitWidth, int fitHeight,
                                    std::unique_ptr<ss::detail::VideoCodec>* out, std::string* error);

namespace ss {

namespace detail {

OpenVideoCodecFn VideoCodecEntry(std::string*) { return ss_open_video_codec; }

}  // namespace detail

// A picture decoded ahead by WaitForNextFrame is held until it is taken.
struct VideoDecoder::Impl {
  std::unique_ptr<detail::VideoCodec> codec;
  std::vector<uint8_t> held;
  double heldSeconds = 0.0;
  bool holding = false, ended = false, cannotRewind = false;

  // Whether a picture is held, decoding the next one if none is.
  bool Fill() {
    if (!holding && !ended) {
      holding = codec->NextFrame(held, &heldSeconds);
      ended = !holding;
    }
    return holding;
  }
};

VideoDecoder::VideoDecoder(std::unique_ptr<detail::VideoCodec> codec)
    : width_(codec->Width()), height_(codec->Height()), impl_(std::make_unique<Impl>()) {
  impl_->codec = std::move(codec);
}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::NextFrame(std::vector<uint8_t>& rgba, double* seconds) {
  if (!impl_->Fill()) return false;
  // The caller's old buffer is decoded into next.
  rgba.swap(impl_->held);
  if (seconds) *seconds = impl_->heldSeconds;
  impl_->holding = false;
  return true;
}

bool VideoDecoder::WaitForNextFrame() { return impl_->Fill(); }

VideoDecoder::Next VideoDecoder::TryNextFrame(std::vector<uint8_t>& rgba, double* seconds) {
  return NextFrame(rgba, seconds) ? Next::Picture : Next::End;
}

// As on the desktop, a start-over that fails reads as the end of the stream, and the next one is refused.
bool VideoDecoder::Rewind() {
  if (impl_->cannotRewind) return false;
  impl_->holding = false;
  impl_->cannotRewind = !impl_->codec->Rewind();
  impl_->ended = impl_->cannotRewind;
  return true;
}

}  // namespace ss

// The page's tests open a file of the page's file system here as a video player does, take at most
// `pictures` of its pictures, then start over and take the first again; they read back as JSON its size
// and each picture's time and centre colour, or why it cannot be played (also logged).
extern "C" EMSCRIPTEN_KEEPALIVE const char* ss_web_probe_video(const char* path, int fitWidth, int fitHeight,
                                                               int pictures) {
  static std::string answer;
  std::string error;
  std::unique_ptr<ss::VideoDecoder> video = ss::VideoDecoder::Open(path, &error, fitWidth, fitHeight);
  if (!video) {
    ss::Log::Warn(std::string("video ") + path + " cannot be played: " + error);
    answer = nlohmann::json{{"error", error}}.dump();
    return answer.c_str();
  }
  const size_t centre = (static_cast<size_t>(video->height() / 2) * video->width() + video->width() / 2) * 4;
  std::vector<uint8_t> rgba;
  double seconds = 0.0;
  auto take = [&](nlohmann::json& into) {
    if (video->TryNextFrame(rgba, &seconds) != ss::VideoDecoder::Next::Picture) return false;
    into.push_back({{"seconds", seconds},
                    {"bytes", rgba.size()},
                    {"centre", {rgba[centre], rgba[centre + 1], rgba[centre + 2], rgba[centre + 3]}}});
    return true;
  };
  nlohmann::json out{{"width", video->width()},
                     {"height", video->height()},
                     {"pictures", nlohmann::json::array()},
                     {"again", nlohmann::json::array()}};
  for (int taken = 0; taken < pictures && take(out["pictures"]);) ++taken;
  if (video->Rewind()) take(out["again"]);
  answer = out.dump();
  return answer.c_str();
}
