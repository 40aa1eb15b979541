#include "engine/platform/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace ss {
namespace {
constexpr size_t kScratchPadding = 256;
}  // namespace

struct VideoDecoder::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  int stream = -1;
  double timeBase = 0.0;
  int64_t startPts = 0;
  double lastSeconds = 0.0;
  bool draining = false;
  std::vector<uint8_t> scratch;

  ~Impl() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }

  // One decoded picture into `frame`, feeding packets of the video stream as the decoder asks.
  bool Receive() {
    for (;;) {
      const int got = avcodec_receive_frame(codec, frame);
      if (got == 0) return true;
      if (got != AVERROR(EAGAIN) || draining) return false;
      if (av_read_frame(format, packet) < 0) {
        draining = true;
        avcodec_send_packet(codec, nullptr);
        continue;
      }
      const bool ours = packet->stream_index == stream;
      const int sent = ours ? avcodec_send_packet(codec, packet) : 0;
      av_packet_unref(packet);
      if (sent < 0 && sent != AVERROR(EAGAIN)) return false;
    }
  }
};

namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path& file, std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<VideoDecoder> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_FATAL);  // our own log line says what failed
    return true;
  }();
  (void)quiet;
  auto impl = std::make_unique<Impl>();
  if (int rc = avformat_open_input(&impl->format, file.c_str(), nullptr, nullptr); rc < 0)
    return fail("cannot open the video (" + AvError(rc) + ")");
  if (int rc = avformat_find_stream_info(impl->format, nullptr); rc < 0)
    return fail("cannot read the video's streams (" + AvError(rc) + ")");
  const AVCodec* decoder = nullptr;
  impl->stream = av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (impl->stream < 0 || !decoder) return fail("the file has no video stream that can be decoded");
  const AVStream* stream = impl->format->streams[impl->stream];
  const AVCodecParameters* params = stream->codecpar;
  if (params->width <= 0 || params->height <= 0 || params->width > kMaxSide || params->height > kMaxSide)
    return fail("video picture of " + std::to_string(params->width) + " x " + std::to_string(params->height) +
                " pixels is outside 1.." + std::to_string(kMaxSide) + " per side");
  impl->codec = avcodec_alloc_context3(decoder);
  if (!impl->codec || avcodec_parameters_to_context(impl->codec, params) < 0)
    return fail("cannot set up the video decoder");
  if (int rc = avcodec_open2(impl->codec, decoder, nullptr); rc < 0)
    return fail("cannot start the video decoder (" + AvError(rc) + ")");
  impl->frame = av_frame_alloc();
  impl->packet = av_packet_alloc();
  if (!impl->frame || !impl->packet) return fail("out of memory for video frames");
  impl->timeBase = av_q2d(stream->time_base);
  impl->startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(impl)));
}

int VideoDecoder::width() const { return impl_->codec->width; }
int VideoDecoder::height() const { return impl_->codec->height; }

bool VideoDecoder::NextFrame(std::vector<uint8_t>& rgba, double* seconds) {
  Impl& d = *impl_;
  if (!d.Receive()) return false;
  const int w = d.frame->width, h = d.frame->height;
  if (w != d.codec->width || h != d.codec->height || w <= 0 || h <= 0) return false;
  d.scaler = sws_getCachedContext(d.scaler, w, h, static_cast<AVPixelFormat>(d.frame->format), w, h,
                                  AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!d.scaler) return false;
  // swscale's vector code writes a little past the last row, so it fills a padded, aligned scratch
  // picture that is then copied out row by row.
  const int row = w * 4, stride = FFALIGN(row, 64);
  d.scratch.resize(static_cast<size_t>(stride) * h + kScratchPadding);
  uint8_t* planes[4] = {d.scratch.data(), nullptr, nullptr, nullptr};
  int strides[4] = {stride, 0, 0, 0};
  sws_scale(d.scaler, d.frame->data, d.frame->linesize, 0, h, planes, strides);
  rgba.resize(static_cast<size_t>(row) * h);
  for (int y = 0; y < h; ++y)
    std::memcpy(rgba.data() + static_cast<size_t>(y) * row,
                d.scratch.data() + static_cast<size_t>(y) * stride, row);
  const int64_t pts = d.frame->best_effort_timestamp;
  if (pts != AV_NOPTS_VALUE) d.lastSeconds = static_cast<double>(pts - d.startPts) * d.timeBase;
  if (seconds) *seconds = d.lastSeconds;
  av_frame_unref(d.frame);
  return true;
}

bool VideoDecoder::Rewind() {
  Impl& d = *impl_;
  if (av_seek_frame(d.format, d.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
  avcodec_flush_buffers(d.codec);
  d.draining = false;
  d.lastSeconds = 0.0;
  return true;
}

}  // namespace ss
