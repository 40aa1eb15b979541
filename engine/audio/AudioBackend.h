#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"

namespace ss {

/// Plays clips on numbered channels, one clip per channel; the audio sources sit on top of it.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// Reserves a new channel and returns its number (0, 1, 2, ...); each audio source takes one.
  virtual int AllocateChannel() = 0;
  /// Starts `clip` on `channel` from its beginning, cutting off whatever played there; volume in [0, 1].
  virtual void Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop, float volume) = 0;
  /// Stops the channel; no-op when silent.
  virtual void Stop(int channel) = 0;
  /// True while the channel's clip is sounding (a looping clip until stopped; paused clips count).
  virtual bool IsPlaying(int channel) const = 0;
  /// Changes the channel's volume in [0, 1] (clamped), also while playing.
  virtual void SetVolume(int channel, float volume) = 0;
  /// Pauses (true) or resumes (false) every channel, on focus loss and return.
  virtual void PauseAll(bool paused) = 0;
  /// Runs once per frame, before the frame's components, with game time in seconds.
  virtual void Update(double gameTime) = 0;
  /// Rumbles the device for `milliseconds` [limit: > 0] where it can.
  virtual void Vibrate(int milliseconds) = 0;
};

}  // namespace ss
