#include "engine/audio/AudioClip.h"

#include <utility>

namespace ss {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

double AudioClip::LengthSeconds() const { return static_cast<double>(samples_.size()) / kSampleRate; }

}  // namespace ss
