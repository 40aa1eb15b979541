/*
 * Holds a sound whose length is fixed at construction, while its samples may wait for the first
 * Samples() call.
 */
#include "engine/audio/AudioClip.h"

#include <utility>

namespace ss {

// Members initialise in declaration order, so sampleCount_ reads the size before samples is moved
// from.
AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), sampleCount_(samples.size()), samples_(std::move(samples)), done_(true) {}

AudioClip::AudioClip(std::string name, size_t sampleCount, Renderer render)
    : name_(std::move(name)), sampleCount_(sampleCount), render_(std::move(render)) {}

const std::vector<float>& AudioClip::Samples() const {
  std::call_once(rendered_, [this] {
    if (render_) {
      samples_ = render_();
      samples_.resize(sampleCount_, 0.f);
      // Frees whatever the renderer captured; it is not needed again.
      render_ = nullptr;
    }
    done_ = true;
  });
  return samples_;
}

double AudioClip::LengthSeconds() const { return static_cast<double>(sampleCount_) / kSampleRate; }

bool AudioClip::Rendered() const { return done_; }

}  // namespace ss
