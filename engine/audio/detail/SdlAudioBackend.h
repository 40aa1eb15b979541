#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"

namespace ss::detail {
class Vibrator;
}

namespace ss {

/// SDL_mixer back end: one mixer channel per allocated channel, haptic rumble where a device exists.
/// Without an audio device it logs once and behaves exactly as NullAudioBackend. Create at most one.
class SdlAudioBackend final : public AudioBackend {
 public:
  /// Opens the audio device (44100 Hz, stereo) and the first haptic device; runs once at start-up.
  SdlAudioBackend();
  /// Halts every channel, frees the converted clips and closes the devices.
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  /// True when the audio device opened; false means null behaviour.
  bool DeviceOpen() const;
  /// Adds a mixer channel and returns its number.
  int AllocateChannel() override;
  /// Plays `clip` on `channel` (loops forever when `loop`), converting it once to the device format.
  void Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop, float volume) override;
  /// Halts the channel.
  void Stop(int channel) override;
  /// True while the mixer channel plays (paused counts).
  bool IsPlaying(int channel) const override;
  /// Sets the channel's volume in [0, 1] (clamped).
  void SetVolume(int channel, float volume) override;
  /// Pauses or resumes every channel.
  void PauseAll(bool paused) override;
  /// Nothing to do with a device (the mixer keeps its own time); drives the fallback without one.
  void Update(double gameTime) override;
  /// Rumbles the haptic device at 75 % strength, or logs "Vibrate: no haptic device".
  void Vibrate(int milliseconds) override;

 private:
  struct Device;
  std::unique_ptr<Device> device_;  // null without an audio device; SDL types stay out of this header
  std::unique_ptr<detail::Vibrator> vibrator_;  // null without a motor
  NullAudioBackend fallback_;
};

}  // namespace ss

// Clips are converted from mono float to the opened device format once, on first play, and kept
// (with a reference on the clip) until the back end is destroyed: the game has about ten clips.
