// The FFmpeg video back end, built as the module the video decoder loads on first use. It holds no
// engine code: what goes wrong is handed back as text for the caller to log.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstring>

#include "engine/platform/detail/VideoCodec.h"

namespace ss::detail {
namespace {

// Spare bytes after the last scratch row, which take the scaler's overrun instead of the heap
// behind the buffer.
constexpr size_t kScratchPadding = 256;

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Open must succeed before the other methods are called, since they use `codec_`, `frame_` and
// `packet_` without a null check.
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
  std::string Open(const char* file, int maxSide) {
    if (int rc = avformat_open_input(&format_, file, nullptr, nullptr); rc < 0)
      return "cannot open the video (" + AvError(rc) + ")";
    if (int rc = avformat_find_stream_info(format_, nullptr); rc < 0)
      return "cannot read the video's streams (" + AvError(rc) + ")";
    const AVCodec* decoder = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream_ < 0 || !decoder) return "the file has no video stream that can be decoded";
    const AVStream* stream = format_->streams[stream_];
    const AVCodecParameters* params = stream->codecpar;
    // Checked before the decoder is allocated, so an oversized picture costs no frame memory. With
    // `maxSide` 4096, a 5000 x 100 video is refused.
    if (params->width <= 0 || params->height <= 0 || params->width > maxSide || params->height > maxSide)
      return "video picture of " + std::to_string(params->width) + " x " + std::to_string(params->height) +
             " pixels is outside 1.." + std::to_string(maxSide) + " per side";
    codec_ = avcodec_alloc_context3(decoder);
    if (!codec_ || avcodec_parameters_to_context(codec_, params) < 0)
      return "cannot set up the video decoder";
    if (int rc = avcodec_open2(codec_, decoder, nullptr); rc < 0)
      return "cannot start the video decoder (" + AvError(rc) + ")";
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!frame_ || !packet_) return "out of memory for video frames";
    timeBase_ = av_q2d(stream->time_base);
    // Some files start at a timestamp other than zero; subtracting it makes the first picture's
    // time about 0. A stream that does not state its start counts from 0.
    startPts_ = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    return {};
  }

  int Width() const override { return codec_->width; }
  int Height() const override { return codec_->height; }

  bool NextFrame(std::vector<uint8_t>& rgba, double* seconds) override {
    if (!Receive()) return false;
    const int w = frame_->width, h = frame_->height;
    // The caller reads the size from Width and Height, so a picture that disagrees with them ends
    // the video instead of filling `rgba` with another layout.
    if (w != codec_->width || h != codec_->height || w <= 0 || h <= 0) return false;
    scaler_ = sws_getCachedContext(scaler_, w, h, static_cast<AVPixelFormat>(frame_->format), w, h,
                                   AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    // The cached context is reused while size and pixel format stay the same and replaced when
    // they change, so the returned pointer must be stored back in `scaler_`.
    if (!scaler_) return false;
    // swscale's vector code writes a little past the last row, so it fills a padded, aligned scratch
    // picture that is then copied out row by row.
    const int row = w * 4, stride = FFALIGN(row, 64);
    // For a picture 100 x 50, a row is 400 bytes and the stride rounds up to 448, so the scratch
    // holds 448 * 50 + 256 = 22656 bytes while `rgba` gets 20000.
    scratch_.resize(static_cast<size_t>(stride) * h + kScratchPadding);
    uint8_t* planes[4] = {scratch_.data(), nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    sws_scale(scaler_, frame_->data, frame_->linesize, 0, h, planes, strides);
    rgba.resize(static_cast<size_t>(row) * h);
    for (int y = 0; y < h; ++y)
      std::memcpy(rgba.data() + static_cast<size_t>(y) * row,
                  scratch_.data() + static_cast<size_t>(y) * stride, row);
    const int64_t pts = frame_->best_effort_timestamp;
    // With a time base of 1/90000 and a start of 90000, a pts of 180000 gives 1.0 second. A
    // picture without a timestamp repeats the previous time.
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
  double timeBase_ = 0.0;
  int64_t startPts_ = 0;
  double lastSeconds_ = 0.0;
  bool draining_ = false;
  std::vector<uint8_t> scratch_;
};

}  // namespace
}  // namespace ss::detail

// C linkage keeps the name unmangled and default visibility exports it, so a lookup by
// kOpenVideoCodecSymbol finds it. The two names must stay equal.
extern "C" __attribute__((visibility("default"))) void ss_open_video_codec(
    const char* file, int maxSide, std::unique_ptr<ss::detail::VideoCodec>* out, std::string* error) {
  // The static initialiser runs on the first open only; the log level is global to FFmpeg, not
  // tied to one video.
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_FATAL);  // the caller's own log line says what failed
    return true;
  }();
  (void)quiet;
  auto codec = std::make_unique<ss::detail::FfmpegVideoCodec>();
  std::string why = codec->Open(file, maxSide);
  if (why.empty())
    *out = std::move(codec);
  else if (error)
    *error = std::move(why);
}
