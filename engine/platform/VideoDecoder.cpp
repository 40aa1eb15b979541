/*
 * Opens a video through the target's codec entry point and wraps the result in a decoder; the
 * decoding methods are defined per target. It also holds the process-wide waiting flag that the
 * desktop's TryNextFrame consults.
 */
#include "engine/platform/VideoDecoder.h"

#include <atomic>

#include "engine/platform/detail/VideoCodec.h"

namespace ss {

namespace {

std::atomic<bool> waitForPictures{true};

}  // namespace

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path& file, std::string* error,
                                                 int fitWidth, int fitHeight) {
  std::string why;
  const detail::OpenVideoCodecFn open = detail::VideoCodecEntry(&why);
  std::unique_ptr<detail::VideoCodec> codec;
  if (open) open(file.c_str(), kMaxSide, fitWidth, fitHeight, &codec, &why);
  // The entry point returns nothing, so an empty `codec` is the only sign of failure, whether the
  // entry was missing or the file was refused.
  if (!codec) {
    if (error) *error = why.empty() ? "the video cannot be opened" : why;
    return nullptr;
  }
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(codec)));
}

int VideoDecoder::width() const { return width_; }
int VideoDecoder::height() const { return height_; }

void VideoDecoder::SetWaitForPictures(bool wait) { waitForPictures.store(wait); }
bool VideoDecoder::WaitsForPictures() { return waitForPictures.load(); }

}  // namespace ss
