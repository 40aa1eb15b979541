#include "engine/platform/VideoDecoder.h"

#include "engine/core/SharedModule.h"
#include "engine/platform/detail/VideoCodec.h"

namespace ss {

namespace detail {

OpenVideoCodecFn LoadVideoCodec(const std::filesystem::path& module, std::string* error) {
  std::string why;
  void* entry = LoadModuleSymbol(module, kOpenVideoCodecSymbol, &why);
  if (!entry && error) *error = "video decoding is not available: " + why;
  return reinterpret_cast<OpenVideoCodecFn>(entry);
}

}  // namespace detail

struct VideoDecoder::Impl {
  std::unique_ptr<detail::VideoCodec> codec;
};

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path& file, std::string* error,
                                                 int fitWidth, int fitHeight) {
  static std::string loadError;
  static const detail::OpenVideoCodecFn open = detail::LoadVideoCodec(SS_VIDEO_MODULE, &loadError);
  if (!open) {
    if (error) *error = loadError;
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  std::string why;
  open(file.c_str(), kMaxSide, fitWidth, fitHeight, &impl->codec, &why);
  if (!impl->codec) {
    if (error) *error = why.empty() ? "the video cannot be opened" : why;
    return nullptr;
  }
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(impl)));
}

int VideoDecoder::width() const { return impl_->codec->Width(); }
int VideoDecoder::height() const { return impl_->codec->Height(); }

bool VideoDecoder::NextFrame(std::vector<uint8_t>& rgba, double* seconds) {
  return impl_->codec->NextFrame(rgba, seconds);
}

bool VideoDecoder::Rewind() { return impl_->codec->Rewind(); }

}  // namespace ss
