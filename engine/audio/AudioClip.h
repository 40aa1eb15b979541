#pragma once
#include <string>
#include <vector>

namespace ss {

/// A named, immutable sound: mono float samples in [-1, 1] at kSampleRate.
class AudioClip {
 public:
  /// Samples per second of every clip.
  static constexpr int kSampleRate = 44100;

  /// Wraps `samples` (mono, kSampleRate) under `name`; the name shows in warnings.
  AudioClip(std::string name, std::vector<float> samples);

  /// The clip's name, for messages.
  const std::string& Name() const { return name_; }
  /// Mono PCM samples at kSampleRate.
  const std::vector<float>& Samples() const { return samples_; }
  /// Duration in seconds (sample count / kSampleRate).
  double LengthSeconds() const;

 private:
  std::string name_;
  std::vector<float> samples_;
};

}  // namespace ss
