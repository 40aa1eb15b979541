/*
 * Forwards playback to the installed back end on a channel taken at first use and replaced when
 * the back end changes.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace ss {
int AudioSource::Channel() const {
  // Channels are cheap and never freed: a scene has a handful of sources.
  if (channel_ < 0 || generation_ != AudioSystem::Generation()) {
    channel_ = AudioSystem::Backend().AllocateChannel();
    // Remembered because a channel number means nothing to a later back end.
    generation_ = AudioSystem::Generation();
  }
  return channel_;
}

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.f, 1.f);
  AudioSystem::Backend().SetVolume(Channel(), volume_);
}

void AudioSource::Play() {
  if (!clip) return;
  // Passing volume_ here carries earlier SetVolume calls over to a new channel.
  AudioSystem::Backend().Play(Channel(), clip, loop, volume_);
}

void AudioSource::Stop() { AudioSystem::Backend().Stop(Channel()); }

bool AudioSource::isPlaying() const { return AudioSystem::Backend().IsPlaying(Channel()); }

void AudioSource::OnDisable() { Stop(); }

}  // namespace ss
