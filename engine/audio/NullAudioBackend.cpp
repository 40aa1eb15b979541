/*
 * Simulates playback without making sound: Update moves a game clock forward, Play stamps a
 * channel with the current time, and IsPlaying compares the clock with that stamp plus the clip's
 * length. Pausing freezes the time those two read, and resuming shifts the stamps. A channel
 * number is an index into a vector that only grows, so it stays valid once handed out.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace ss {

namespace {
constexpr double kEndTolerance = 1e-9;  // seconds
}

int NullAudioBackend::AllocateChannel() {
  channels_.emplace_back();
  return static_cast<int>(channels_.size()) - 1;
}

const NullAudioBackend::Channel* NullAudioBackend::Find(int channel) const {
  assert(channel >= 0 && channel < static_cast<int>(channels_.size()) &&
         "use a channel from AllocateChannel");
  if (channel < 0 || channel >= static_cast<int>(channels_.size())) return nullptr;
  return &channels_[static_cast<size_t>(channel)];
}

NullAudioBackend::Channel* NullAudioBackend::Find(int channel) {
  return const_cast<Channel*>(std::as_const(*this).Find(channel));
}

void NullAudioBackend::Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop, float volume) {
  Channel* c = Find(channel);
  if (!c) return;
  if (!clip)
    Log::Warn("Audio: Play on channel " + std::to_string(channel) + " without a clip; assign a clip first");
  // An empty clip is stored as null too; otherwise looping it would report playing until stopped.
  c->clip = clip && clip->SampleCount() > 0 ? std::move(clip) : nullptr;
  c->loop = loop;
  c->volume = std::clamp(volume, 0.f, 1.f);
  // The clock can advance during a pause, so a clip started then is stamped with the pause time.
  // Paused at 5 s and resumed at 8 s, its stamp becomes 5 + 3 = 8 s and it plays in full.
  c->startTime = paused_ ? pausedAt_ : now_;
}

void NullAudioBackend::Stop(int channel) {
  if (Channel* c = Find(channel)) c->clip = nullptr;
}

bool NullAudioBackend::IsPlaying(int channel) const {
  const Channel* c = Find(channel);
  if (!c || !c->clip) return false;
  if (c->loop) return true;
  const double time = paused_ ? pausedAt_ : now_;
  return time + kEndTolerance < c->startTime + c->clip->LengthSeconds();
}

void NullAudioBackend::SetVolume(int channel, float volume) {
  if (Channel* c = Find(channel)) c->volume = std::clamp(volume, 0.f, 1.f);
}

void NullAudioBackend::PauseAll(bool paused) {
  // A repeated call must do nothing: a second pause would overwrite pausedAt_, and a second resume
  // would shift the stamps again.
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    pausedAt_ = now_;
    return;
  }
  for (Channel& c : channels_) c.startTime += now_ - pausedAt_;
}

void NullAudioBackend::Update(double gameTime) { now_ = std::max(now_, gameTime); }

void NullAudioBackend::Vibrate(int milliseconds) {
  assert(milliseconds > 0 && "vibrate for a positive number of milliseconds");
  ++vibrateCount_;
  lastVibrateMilliseconds_ = milliseconds;
}

float NullAudioBackend::Volume(int channel) const {
  const Channel* c = Find(channel);
  return c ? c->volume : 0.f;
}

std::shared_ptr<const AudioClip> NullAudioBackend::PlayingClip(int channel) const {
  return IsPlaying(channel) ? Find(channel)->clip : nullptr;
}

}  // namespace ss
