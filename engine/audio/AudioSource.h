#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace ss {

/// Plays one clip at a time on its own channel: a new Play cuts the old clip off.
class AudioSource : public Component {
 public:
  /// The clip that Play starts.
  std::shared_ptr<const AudioClip> clip;
  /// Whether Play loops the clip until Stop.
  bool loop = false;
  /// Volume in [0, 1].
  float volume() const { return volume_; }
  /// Sets the volume in [0, 1], also while playing.
  void SetVolume(float v);
  /// Starts `clip` from its beginning; nothing without a clip.
  void Play();
  /// Stops the sound.
  void Stop();
  /// Whether the clip is sounding.
  bool isPlaying() const;

  /// Each time it is disabled or its object deactivated: stops the clip.
  void OnDisable() override;

 private:
  int Channel() const;
  float volume_ = 1.f;
  mutable int channel_ = -1;
  mutable int generation_ = -1;
};

}  // namespace ss
