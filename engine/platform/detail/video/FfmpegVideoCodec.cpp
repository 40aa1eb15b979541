// The FFmpeg video back end, built as the module the video decoder loads on first use. It holds no
// engine code: what goes wrong is handed back as text for the caller to log.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/detail/VideoCodec.h"

namespace ss::detail {
namespace {

// Spare bytes after the last scratch row, which take the scaler's overrun instead of the heap
// behind the buffer.
constexpr size_t kScratchPadding = 256;

// The decoder asks for each picture's memory here, with the size it read from that picture's own header:
// a stream whose later pictures grow is refused at the picture, before any of it is allocated.
int PictureBuffer(AVCodecContext* codec, AVFrame* frame, int flags) {
  const auto* side = static_cast<const int*>(codec->opaque);
  // The frame may carry the coded size, a little larger; the context has the picture's own.
  if (codec->width > side[0] || codec->height > side[1]) return AVERROR(EINVAL);
  return avcodec_default_get_buffer2(codec, frame, flags);
}

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

class FfmpegVideoCodec final : public VideoCodec {
 public:
  // Also cleans up after an Open that stopped halfway: these FFmpeg calls accept members that are
  // still null.
  ~FfmpegVideoCodec() override {
    sws_freeContext(scaler_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
  }

  // Empty on success, else what failed.
  std::string Open(const char* file, int maxSide, int fitWidth, int fitHeight) {
    if (int rc = avformat_open_input(&format_, file, nullptr, nullptr); rc < 0)
      return "cannot open the video (" + AvError(rc) + ")";
    // Reading the streams decodes a few pictures; none larger than allowed may be made on the way.
    std::vector<AVDictionary*> limits(format_->nb_streams, nullptr);
    const std::string maxPixels = std::to_string(static_cast<int64_t>(maxSide) * maxSide);
    for (AVDictionary*& limit : limits) av_dict_set(&limit, "max_pixels", maxPixels.c_str(), 0);
    const int found = avformat_find_stream_info(format_, limits.empty() ? nullptr : limits.data());
    for (AVDictionary*& limit : limits) av_dict_free(&limit);
    if (found < 0) return "cannot read the video's streams (" + AvError(found) + ")";
    const AVCodec* decoder = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream_ < 0 || !decoder) return "the file has no video stream that can be decoded";
    const AVStream* stream = format_->streams[stream_];
    const AVCodecParameters* params = stream->codecpar;
    if (params->width <= 0 || params->height <= 0 || params->width > maxSide || params->height > maxSide)
      return "video picture of " + std::to_string(params->width) + " x " + std::to_string(params->height) +
             " pixels is outside 1.." + std::to_string(maxSide) + " per side";
    codec_ = avcodec_alloc_context3(decoder);
    if (!codec_ || avcodec_parameters_to_context(codec_, params) < 0)
      return "cannot set up the video decoder";
    // Every picture must keep the size the file declared up front.
    side_[0] = params->width;
    side_[1] = params->height;
    codec_->opaque = side_;
    codec_->get_buffer2 = PictureBuffer;
    codec_->max_pixels = static_cast<int64_t>(maxSide) * maxSide;
    Fit(params->width, params->height, fitWidth, fitHeight);
    if (int rc = avcodec_open2(codec_, decoder, nullptr); rc < 0)
      return "cannot start the video decoder (" + AvError(rc) + ")";
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!frame_ || !packet_) return "out of memory for video frames";
    timeBase_ = av_q2d(stream->time_base);
    startPts_ = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    return {};
  }

  int Width() const override { return out_[0]; }
  int Height() const override { return out_[1]; }

  bool NextFrame(std::vector<uint8_t>& rgba, double* seconds) override {
    if (!Receive()) return false;
    const int w = out_[0], h = out_[1];
    if (frame_->width != side_[0] || frame_->height != side_[1]) {
      av_frame_unref(frame_);
      return false;
    }
    scaler_ = sws_getCachedContext(scaler_, side_[0], side_[1], static_cast<AVPixelFormat>(frame_->format), w,
                                   h, AV_PIX_FMT_RGBA, SWS_AREA, nullptr, nullptr, nullptr);
    if (!scaler_) return false;
    // swscale's vector code writes a little past the last row, so it fills a padded, aligned scratch
    // picture that is then copied out row by row.
    const int row = w * 4, stride = FFALIGN(row, 64);
    scratch_.resize(static_cast<size_t>(stride) * h + kScratchPadding);
    uint8_t* planes[4] = {scratch_.data(), nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    sws_scale(scaler_, frame_->data, frame_->linesize, 0, side_[1], planes, strides);
    rgba.resize(static_cast<size_t>(row) * h);
    for (int y = 0; y < h; ++y)
      std::memcpy(rgba.data() + static_cast<size_t>(y) * row,
                  scratch_.data() + static_cast<size_t>(y) * stride, row);
    const int64_t pts = frame_->best_effort_timestamp;
    if (pts != AV_NOPTS_VALUE) lastSeconds_ = static_cast<double>(pts - startPts_) * timeBase_;
    if (seconds) *seconds = lastSeconds_;
    av_frame_unref(frame_);
    return true;
  }

  bool Rewind() override {
    if (av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
    // Drops pictures decoded before the seek and takes the decoder out of its end-of-stream state;
    // without this, a rewind after the last picture would yield nothing more.
    avcodec_flush_buffers(codec_);
    draining_ = false;
    lastSeconds_ = 0.0;
    return true;
  }

 private:
  // The output size: the picture's own, or shrunk to fit the box keeping its proportions.
  void Fit(int width, int height, int fitWidth, int fitHeight) {
    out_[0] = width;
    out_[1] = height;
    if (fitWidth <= 0 || fitHeight <= 0 || (width <= fitWidth && height <= fitHeight)) return;
    const double scale =
        std::min(static_cast<double>(fitWidth) / width, static_cast<double>(fitHeight) / height);
    out_[0] = std::max(1, static_cast<int>(width * scale));
    out_[1] = std::max(1, static_cast<int>(height * scale));
  }

  // One decoded picture into `frame_`, feeding packets of the video stream as the decoder asks.
  bool Receive() {
    for (;;) {
      const int got = avcodec_receive_frame(codec_, frame_);
      if (got == 0) return true;
      // EAGAIN means the decoder wants another packet. While draining there is none to give, so
      // that too ends the video, as do end of stream and decoding errors.
      if (got != AVERROR(EAGAIN) || draining_) return false;
      if (av_read_frame(format_, packet_) < 0) {
        // A failed read, end of file included, starts draining: the null packet makes the decoder
        // hand out the pictures it still holds back, one per call.
        draining_ = true;
        avcodec_send_packet(codec_, nullptr);
        continue;
      }
      const bool ours = packet_->stream_index == stream_;
      const int sent = ours ? avcodec_send_packet(codec_, packet_) : 0;
      // Released before the result is tested, so packets of other streams and rejected ones are
      // freed as well.
      av_packet_unref(packet_);
      if (sent < 0 && sent != AVERROR(EAGAIN)) return false;
    }
  }

  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  SwsContext* scaler_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  int stream_ = -1;
  int side_[2] = {0, 0};  // the declared picture size, which every picture must keep
  int out_[2] = {0, 0};
  double timeBase_ = 0.0;
  int64_t startPts_ = 0;
  double lastSeconds_ = 0.0;
  bool draining_ = false;
  std::vector<uint8_t> scratch_;
};

}  // namespace
}  // namespace ss::detail

extern "C" __attribute__((visibility("default"))) void ss_open_video_codec(
    const char* file, int maxSide, int fitWidth, int fitHeight, std::unique_ptr<ss::detail::VideoCodec>* out,
    std::string* error) {
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_FATAL);  // the caller's own log line says what failed
    return true;
  }();
  (void)quiet;
  auto codec = std::make_unique<ss::detail::FfmpegVideoCodec>();
  std::string why = codec->Open(file, maxSide, fitWidth, fitHeight);
  if (why.empty())
    *out = std::move(codec);
  else if (error)
    *error = std::move(why);
}
