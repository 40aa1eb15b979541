#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace ss {

/// A named, immutable sound: mono float samples in [-1, 1] at kSampleRate, given at once or rendered
/// on first use.
class AudioClip {
 public:
  /// Samples per second of every clip.
  static constexpr int kSampleRate = 44100;
  /// Makes the samples of a clip rendered on first use.
  using Renderer = std::function<std::vector<float>()>;

  /// Wraps `samples` (mono, kSampleRate) under `name`; the name shows in warnings.
  AudioClip(std::string name, std::vector<float> samples);
  /// A clip of `sampleCount` samples that `render` makes the first time Samples() is read, so a clip that
  /// never sounds costs nothing; a result of another length is cut or padded with silence to fit.
  AudioClip(std::string name, size_t sampleCount, Renderer render);

  /// The clip's name, for messages.
  const std::string& Name() const { return name_; }
  /// Mono PCM samples at kSampleRate; the first call on a deferred clip renders them (thread-safe).
  const std::vector<float>& Samples() const;
  /// Number of samples, known without rendering.
  size_t SampleCount() const { return sampleCount_; }
  /// Duration in seconds (sample count / kSampleRate), known without rendering.
  double LengthSeconds() const;
  /// Whether the samples exist yet (false for a deferred clip nothing has read).
  bool Rendered() const;

 private:
  std::string name_;
  size_t sampleCount_;
  mutable Renderer render_;
  mutable std::vector<float> samples_;
  mutable std::once_flag rendered_;
  mutable std::atomic<bool> done_ = false;
};

}  // namespace ss
