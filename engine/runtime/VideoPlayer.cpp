#include "engine/runtime/VideoPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/VideoDecoder.h"

namespace ss {
namespace {
// A frame that falls far behind (a stall, a huge step) skips ahead this many pictures at most.
constexpr int kMaxPicturesPerUpdate = 4;
// Frame steps summed in float land a hair before a picture's exact time; it is still due then.
constexpr double kTimeSlack = 1e-5;
}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

bool VideoPlayer::SetSource(const std::filesystem::path& file) {
  std::string error;
  std::unique_ptr<VideoDecoder> decoder = VideoDecoder::Open(file, &error);
  std::vector<uint8_t> first;
  double seconds = 0.0;
  if (decoder && !decoder->NextFrame(first, &seconds)) error = "no picture could be decoded";
  if (!error.empty()) {
    Log::Warn("video " + file.string() + " cannot be played: " + error);
    return false;
  }
  decoder_ = std::move(decoder);
  source_ = file;
  texture_->SetPixels(decoder_->width(), decoder_->height(), std::move(first));
  shownSeconds_ = 0.0;
  playTime_ = 0.0;
  framesDecoded_ = 1;
  DecodeNext();
  return true;
}

void VideoPlayer::SetSource(const std::filesystem::path& file, std::unique_ptr<VideoDecoder> decoder) {
  decoder_ = std::move(decoder);
  source_ = file;
  shownSeconds_ = 0.0;
  playTime_ = 0.0;
  framesDecoded_ = 0;
  DecodeNext();
  if (hasPending_) ShowPending();
}

void VideoPlayer::DecodeNext() {
  const VideoDecoder::Next next = decoder_->TryNextFrame(pending_, &pendingSeconds_);
  waiting_ = next == VideoDecoder::Next::NotYet;
  hasPending_ = next == VideoDecoder::Next::Picture;
  if (hasPending_) {
    ++framesDecoded_;
    if (pendingSeconds_ > shownSeconds_) frameGap_ = pendingSeconds_ - shownSeconds_;
  }
}

void VideoPlayer::ShowPending() {
  shownSeconds_ = pendingSeconds_;
  texture_->SetPixels(decoder_->width(), decoder_->height(), std::move(pending_));
  pending_ = {};
  DecodeNext();
}

void VideoPlayer::Update() {
  if (!decoder_) return;
  playTime_ += Time::deltaTime();
  for (int i = 0; i < kMaxPicturesPerUpdate; ++i) {
    if (waiting_) DecodeNext();
    if (waiting_) return;
    if (hasPending_ && pendingSeconds_ <= playTime_ + kTimeSlack) {
      ShowPending();
    } else if (!hasPending_ && isLooping && playTime_ + kTimeSlack >= shownSeconds_ + frameGap_) {
      // The last picture has had its time: start over, keeping the remainder so the loop stays in step.
      playTime_ -= shownSeconds_ + frameGap_;
      shownSeconds_ = 0.0;
      if (!decoder_->Rewind()) {
        Log::Warn("video " + source_.string() + " cannot start over; it stops on its last picture");
        isLooping = false;
        return;
      }
      DecodeNext();
    } else {
      return;
    }
  }
}

}  // namespace ss
