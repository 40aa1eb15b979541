#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace ss {

/// Headless back end: plays nothing, keeps each channel's "is playing" by clip length against game time.
class NullAudioBackend final : public AudioBackend {
 public:
  /// Reserves a channel; channels are numbered from 0.
  int AllocateChannel() override;
  /// Starts `clip` at the game time of the last Update (0 before the first); a null clip stops the channel.
  void Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop, float volume) override;
  /// Stops the channel.
  void Stop(int channel) override;
  /// True while game time < start + length (looping: until stopped); a paused clip stays playing.
  bool IsPlaying(int channel) const override;
  /// Stores the channel's volume, clamped to [0, 1].
  void SetVolume(int channel, float volume) override;
  /// Freezes (true) or resumes (false) every clip's progress.
  void PauseAll(bool paused) override;
  /// Advances to game time `gameTime` (seconds, never decreasing).
  void Update(double gameTime) override;
  /// Records the request; nothing rumbles.
  void Vibrate(int milliseconds) override;

  /// The channel's current volume in [0, 1].
  float Volume(int channel) const;
  /// The clip last started on the channel while it is playing, else null.
  std::shared_ptr<const AudioClip> PlayingClip(int channel) const;
  /// True between PauseAll(true) and PauseAll(false).
  bool Paused() const { return paused_; }
  /// Number of Vibrate calls so far.
  int VibrateCount() const { return vibrateCount_; }
  /// Duration in milliseconds of the last Vibrate call, 0 before any.
  int LastVibrateMilliseconds() const { return lastVibrateMilliseconds_; }

 private:
  struct Channel {
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1.f;
    double startTime = 0.0;  // game seconds, shifted forward by time spent paused
  };

  // Null (after an assert) for a channel that was never allocated.
  const Channel* Find(int channel) const;
  Channel* Find(int channel);

  std::vector<Channel> channels_;
  double now_ = 0.0;
  bool paused_ = false;
  double pausedAt_ = 0.0;
  int vibrateCount_ = 0;
  int lastVibrateMilliseconds_ = 0;
};

}  // namespace ss

// A clip that ends exactly on a frame boundary counts as finished in that frame: game time built from
// summed fixed steps may land a hair below the exact end, so the end is compared with a 1 ns tolerance.
