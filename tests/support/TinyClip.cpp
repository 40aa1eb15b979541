/*
 * Builds a small MP4 through FFmpeg and reads files back as raw bytes. EncodeTinyClip sets up
 * muxer, encoder and output in that order, then pushes one reused frame through Encoder::Drain for
 * each picture. A final null frame flushes the encoder before the trailer is written. Encoder owns
 * the FFmpeg objects, so an early return releases whatever exists by then.
 */
#include "tests/support/TinyClip.h"

#include <fstream>
#include <iterator>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace ss::test {
namespace {

struct Encoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  AVStream* stream = nullptr;
  ~Encoder() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    // The output must be closed before the context is freed, since the context holds the only
    // pointer to it and does not close it itself.
    if (format && format->pb) avio_closep(&format->pb);
    avformat_free_context(format);
  }
  // One frame may yield no packet or several, so this loops until the encoder has none ready; a
  // null input starts the flush.
  bool Drain(AVFrame* input) {
    if (avcodec_send_frame(codec, input) < 0) return false;
    while (avcodec_receive_packet(codec, packet) == 0) {
      // Writing the header may change the stream's time base: from 1/10 to 1/10240, for example,
      // pts 1 becomes 1024.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (av_interleaved_write_frame(format, packet) < 0) return false;
    }
    return true;
  }
};

}  // namespace

bool EncodeTinyClip(const std::filesystem::path& file, int width, int height, int frames, int fps,
                    std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  Encoder e;
  if (avformat_alloc_output_context2(&e.format, nullptr, "mp4", file.c_str()) < 0)
    return fail("no mp4 muxer");
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!codec) return fail("no MPEG-4 encoder");
  e.stream = avformat_new_stream(e.format, nullptr);
  e.codec = avcodec_alloc_context3(codec);
  if (!e.stream || !e.codec) return fail("out of memory");
  e.codec->width = width;
  e.codec->height = height;
  e.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  e.codec->time_base = AVRational{1, fps};
  e.codec->framerate = AVRational{fps, 1};
  // Each picture is a key frame and decodes without its neighbours.
  e.codec->gop_size = 1;
  e.codec->max_b_frames = 0;
  if (e.format->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(e.codec, codec, nullptr) < 0) return fail("cannot open the encoder");
  if (avcodec_parameters_from_context(e.stream->codecpar, e.codec) < 0) return fail("no stream parameters");
  e.stream->time_base = e.codec->time_base;
  if (avio_open(&e.format->pb, file.c_str(), AVIO_FLAG_WRITE) < 0) return fail("cannot create the file");
  AVDictionary* options = nullptr;
  av_dict_set(&options, "use_editlist", "0", 0);
  const int header = avformat_write_header(e.format, &options);
  // The muxer leaves options it did not use in the dictionary, so it is freed before the result is
  // checked.
  av_dict_free(&options);
  if (header < 0) return fail("cannot write the header");
  e.frame = av_frame_alloc();
  e.packet = av_packet_alloc();
  e.frame->format = AV_PIX_FMT_YUV420P;
  e.frame->width = width;
  e.frame->height = height;
  if (av_frame_get_buffer(e.frame, 0) < 0) return fail("no frame buffer");
  for (int i = 0; i < frames; ++i) {
    // The encoder may still hold a reference to the previous picture's buffer.
    if (av_frame_make_writable(e.frame) < 0) return fail("frame not writable");
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) e.frame->data[0][y * e.frame->linesize[0] + x] = uint8_t(40 + 40 * i);
    // Chroma planes are half size in 4:2:0, and 128 is neutral, which leaves pure grey.
    for (int p = 1; p < 3; ++p)
      for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width / 2; ++x) e.frame->data[p][y * e.frame->linesize[p] + x] = 128;
    e.frame->pts = i;
    if (!e.Drain(e.frame)) return fail("encoding failed");
  }
  if (!e.Drain(nullptr)) return fail("flushing failed");
  if (av_write_trailer(e.format) < 0) return fail("cannot finish the file");
  return true;
}

std::string ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace ss::test
