#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace ss {

namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr uint32_t kNoiseSeed = 0x5eed1234u;

/// Equal-tempered frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

/// Half a raised cosine: 0 at x = 0, 1 at x = 1, flat at both ends.
double SmoothRamp(double x) { return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0)); }

/// xorshift32: the same noise on every platform and standard library.
class Noise {
 public:
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (2.f / 16777216.f) - 1.f;
  }

 private:
  uint32_t state_ = kNoiseSeed;
};

/// The onset and ending of a sound's gain: a smooth attack, and a short release that lands on 0 at
/// `length` so no sound ever stops on a step. The exponential decay between them is applied apart.
double Shape(double t, double attack, double length) {
  if (t < 0.0 || t >= length) return 0.0;
  const double release = std::min(0.02, 0.25 * length);
  const double rise = t < attack ? SmoothRamp(t / attack) : 1.0;
  return length - t < release ? rise * SmoothRamp((length - t) / release) : rise;
}

/// Shape() times an exponential decay with time constant `decay` after the attack.
double Envelope(double t, double attack, double decay, double length) {
  return Shape(t, attack, length) * (t > attack ? std::exp(-(t - attack) / decay) : 1.0);
}

/// A pitched note: a sine with optional 2nd and 3rd harmonics, an exponential glide and vibrato.
struct Voice {
  double start = 0.0;    // seconds
  double length = 0.1;   // seconds
  double freq = 440.0;   // Hz at the start
  double freqEnd = 0.0;  // Hz at the end; 0 keeps `freq`
  double amp = 0.5;
  double attack = 0.005;   // seconds
  double decay = 0.1;      // seconds, exponential time constant
  double overtone2 = 0.0;  // 2nd harmonic, relative amplitude
  double overtone3 = 0.0;  // 3rd harmonic, relative amplitude
  double vibratoHz = 0.0;
  double vibratoDepth = 0.0;  // frequency ratio, e.g. 0.004
};

/// A burst of filtered noise.
struct NoiseBurst {
  double start = 0.0;   // seconds
  double length = 0.1;  // seconds
  double amp = 0.5;
  double attack = 0.001;  // seconds
  double decay = 0.02;    // seconds, exponential time constant
  double lowPass = 1.0;   // one-pole coefficient in (0, 1]; 1 leaves the noise white, small values darken it
  bool highPass = false;  // removes the body and keeps the hiss (hats, sparkle)
};

size_t SampleCount(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

/// A clip of `seconds` whose samples `render` makes when something first plays it.
std::shared_ptr<const AudioClip> Deferred(std::string name, double seconds, AudioClip::Renderer render) {
  return std::make_shared<const AudioClip>(std::move(name), SampleCount(seconds), std::move(render));
}

/// A mono mix buffer; a circular track wraps sound past its end to its start, for seamless loops.
class Track {
 public:
  Track(double seconds, bool circular) : samples_(SampleCount(seconds), 0.f), circular_(circular) {}

  double Seconds() const { return static_cast<double>(samples_.size()) / kRate; }

  void Add(const Voice& v) {
    const double freqEnd = v.freqEnd > 0.0 ? v.freqEnd : v.freq;
    const auto first = static_cast<size_t>(std::lround(v.start * kRate));
    const auto count = static_cast<size_t>(std::lround(v.length * kRate));
    // Glide and decay advance by a constant factor per sample, which is cheaper than exp() each time.
    const double glideStep = std::pow(freqEnd / v.freq, 1.0 / (v.length * kRate));
    const double decayStep = std::exp(-1.0 / (v.decay * kRate));
    double phaseStep = kTwoPi * v.freq / kRate;
    double decay = 1.0;
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double vibrato =
          v.vibratoDepth > 0.0 ? 1.0 + v.vibratoDepth * std::sin(kTwoPi * v.vibratoHz * t) : 1.0;
      phase += phaseStep * vibrato;
      phaseStep *= glideStep;
      if (t > v.attack) decay *= decayStep;
      const double sine = std::sin(phase);
      const double cosine = std::cos(phase);
      // sin 2x and sin 3x from sin x and cos x.
      const double wave = sine * (1.0 + 2.0 * v.overtone2 * cosine + v.overtone3 * (3.0 - 4.0 * sine * sine));
      MixAt(first + i, v.amp * decay * Shape(t, v.attack, v.length) * wave);
    }
  }

  void Add(const NoiseBurst& n, Noise& noise) {
    const auto first = static_cast<size_t>(std::lround(n.start * kRate));
    const auto count = static_cast<size_t>(std::lround(n.length * kRate));
    double low = 0.0;
    double body = 0.0;
    for (size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / kRate;
      low += n.lowPass * (noise.Next() - low);
      body += 0.1 * (low - body);
      const double x = n.highPass ? low - body : low;
      MixAt(first + i, n.amp * Envelope(t, n.attack, n.decay, n.length) * x);
    }
  }

  /// Scales the mix to `peak` and fades the edges of a one-shot to exact silence.
  std::vector<float> Finish(float peak) {
    float loudest = 0.f;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    const float gain = loudest > 0.f ? peak / loudest : 0.f;
    for (float& s : samples_) s *= gain;
    if (!circular_) FadeEdges();
    return std::move(samples_);
  }

 private:
  void MixAt(size_t index, double value) {
    if (circular_) index %= samples_.size();
    if (index < samples_.size()) samples_[index] += static_cast<float>(value);
  }

  void FadeEdges() {
    const size_t n = samples_.size();
    const size_t fadeIn = std::min(n / 4, static_cast<size_t>(0.002 * kRate));
    const size_t fadeOut = std::min(n / 4, static_cast<size_t>(0.005 * kRate));
    for (size_t i = 0; i < fadeIn; ++i)
      samples_[i] *= static_cast<float>(SmoothRamp(double(i) / double(fadeIn)));
    for (size_t i = 0; i < fadeOut; ++i) {
      samples_[n - 1 - i] *= static_cast<float>(SmoothRamp(double(i) / double(fadeOut)));
    }
  }

  std::vector<float> samples_;
  bool circular_;
};

/// One coin: a quick note and a brighter one a fourth above, like two struck partials.
void AddChime(Track& track, double start, int midi, double amp) {
  track.Add(Voice{.start = start,
                  .length = 0.09,
                  .freq = Note(midi),
                  .amp = 0.6 * amp,
                  .attack = 0.002,
                  .decay = 0.05,
                  .overtone2 = 0.15});
  track.Add(Voice{.start = start + 0.07,
                  .length = 0.18,
                  .freq = Note(midi + 5),
                  .amp = 0.8 * amp,
                  .attack = 0.002,
                  .decay = 0.07,
                  .overtone2 = 0.15});
}

/// A soft kick: a sine falling in pitch.
Voice Thump(double start, double length, double freq, double freqEnd, double amp, double decay) {
  return Voice{.start = start,
               .length = length,
               .freq = freq,
               .freqEnd = freqEnd,
               .amp = amp,
               .attack = 0.002,
               .decay = decay};
}

/// Music: one bar per chord, 8 eighth notes each; melody as (MIDI note, start eighth, length in eighths).
struct MelodyNote {
  int midi;
  int start;
  int eighths;
};

void AddMusicBass(Track& track, double eighth) {
  constexpr int kRoots[] = {45, 45, 41, 40};                        // A2 A2 F2 E2
  constexpr int kPattern[][2] = {{0, 0}, {3, 0}, {4, 7}, {6, 12}};  // eighth, interval from the root
  for (int bar = 0; bar < 4; ++bar) {
    for (const auto& [slot, interval] : kPattern) {
      track.Add(Voice{.start = (bar * 8 + slot) * eighth,
                      .length = 0.32,
                      .freq = Note(kRoots[bar] + interval),
                      .amp = 0.4,
                      .attack = 0.006,
                      .decay = 0.12,
                      .overtone2 = 0.35,
                      .overtone3 = 0.1});
    }
  }
}

void AddMusicPad(Track& track, double eighth) {
  constexpr int kChords[][3] = {{57, 60, 64}, {57, 60, 64}, {53, 57, 60}, {52, 56, 59}};  // Am Am F E
  for (int bar = 0; bar < 4; ++bar) {
    for (int midi : kChords[bar]) {
      track.Add(Voice{.start = bar * 8 * eighth,
                      .length = 8.5 * eighth,
                      .freq = Note(midi),
                      .amp = 0.08,
                      .attack = 0.4,
                      .decay = 2.5,
                      .vibratoHz = 0.3,
                      .vibratoDepth = 0.002});
    }
  }
}

void AddMusicMelody(Track& track, double eighth) {
  constexpr MelodyNote kMelody[] = {
      {76, 0, 3},  {72, 3, 1},  {74, 4, 2},  {76, 6, 2},   // E C D E
      {69, 8, 4},  {72, 13, 1}, {71, 14, 2},               // A . C B
      {69, 16, 3}, {65, 19, 1}, {69, 20, 2}, {72, 22, 2},  // A F A C
      {71, 24, 3}, {68, 27, 1}, {64, 28, 4},               // B G# E
  };
  for (const MelodyNote& n : kMelody) {
    track.Add(Voice{.start = n.start * eighth,
                    .length = n.eighths * eighth + 0.25,
                    .freq = Note(n.midi),
                    .amp = 0.35,
                    .attack = 0.03,
                    .decay = 0.45,
                    .overtone2 = 0.12,
                    .vibratoHz = 5.0,
                    .vibratoDepth = 0.003});
  }
}

void AddMusicPercussion(Track& track, double eighth, Noise& noise) {
  for (int slot = 0; slot < 32; ++slot) {
    const double t = slot * eighth;
    if (slot % 4 == 0) track.Add(Thump(t, 0.2, 95.0, 45.0, 0.22, 0.06));
    if (slot % 2 == 1) {
      track.Add(NoiseBurst{.start = t,
                           .length = 0.05,
                           .amp = slot % 4 == 3 ? 0.14 : 0.09,
                           .attack = 0.0005,
                           .decay = 0.012,
                           .highPass = true},
                noise);
    }
    if (slot % 8 == 6) {
      track.Add(
          NoiseBurst{
              .start = t, .length = 0.15, .amp = 0.12, .attack = 0.002, .decay = 0.045, .lowPass = 0.35},
          noise);
    }
  }
}

}  // namespace

std::shared_ptr<const AudioClip> ClipSynth::Click() {
  return Deferred("Click", 0.04, [] {
    Track track(0.04, false);
    Noise noise;
    track.Add(Voice{
        .length = 0.035, .freq = 2400.0, .freqEnd = 1400.0, .amp = 1.0, .attack = 0.0008, .decay = 0.006});
    track.Add(NoiseBurst{.length = 0.01, .amp = 0.35, .attack = 0.0004, .decay = 0.002, .lowPass = 0.5},
              noise);
    return track.Finish(0.45f);
  });
}

std::shared_ptr<const AudioClip> ClipSynth::Gunshot() {
  return Deferred("Gunshot", 0.18, [] {
    Track track(0.18, false);
    Noise noise;
    track.Add(NoiseBurst{.length = 0.18, .amp = 1.0, .attack = 0.0005, .decay = 0.018, .lowPass = 0.8},
              noise);
    track.Add(NoiseBurst{.length = 0.18, .amp = 0.6, .attack = 0.001, .decay = 0.05, .lowPass = 0.15}, noise);
    track.Add(Thump(0.0, 0.18, 150.0, 40.0, 0.9, 0.045));
    return track.Finish(0.9f);
  });
}

std::shared_ptr<const AudioClip> ClipSynth::CoinChime() {
  return Deferred("CoinChime", 0.25, [] {
    Track track(0.25, false);
    AddChime(track, 0.0, 83, 1.0);  // B5 then E6
    return track.Finish(0.6f);
  });
}

std::shared_ptr<const AudioClip> ClipSynth::Coins() {
  return Deferred("Coins", 0.7, [] {
    Track track(0.7, false);
    Noise noise;
    constexpr double kStarts[] = {0.0, 0.08, 0.15, 0.24, 0.33, 0.42};
    constexpr int kSteps[] = {0, 3, 7, 5, 10, 12};  // semitones above B5
    for (size_t i = 0; i < std::size(kStarts); ++i) {
      AddChime(track, kStarts[i], 83 + kSteps[i], 0.8 + 0.2 * noise.Next());
      track.Add(NoiseBurst{.start = kStarts[i] + 0.07,
                           .length = 0.06,
                           .amp = 0.06,
                           .attack = 0.001,
                           .decay = 0.015,
                           .highPass = true},
                noise);
    }
    return track.Finish(0.6f);
  });
}

std::shared_ptr<const AudioClip> ClipSynth::GuardDeath() {
  return Deferred("GuardDeath", 0.5, [] {
    Track track(0.5, false);
    Noise noise;
    track.Add(Voice{.length = 0.32,
                    .freq = 200.0,
                    .freqEnd = 85.0,
                    .amp = 0.8,
                    .attack = 0.015,
                    .decay = 0.18,
                    .overtone2 = 0.6,
                    .overtone3 = 0.35,
                    .vibratoHz = 7.0,
                    .vibratoDepth = 0.02});
    track.Add(NoiseBurst{.length = 0.25, .amp = 0.15, .attack = 0.01, .decay = 0.08, .lowPass = 0.2}, noise);
    track.Add(Thump(0.3, 0.2, 110.0, 45.0, 0.9, 0.05));
    track.Add(
        NoiseBurst{
            .start = 0.3, .length = 0.12, .amp = 0.4, .attack = 0.001, .decay = 0.025, .lowPass = 0.08},
        noise);
    return track.Finish(0.8f);
  });
}

std::shared_ptr<const AudioClip> ClipSynth::WinJingle() {
  return Deferred("WinJingle", 1.5, [] {
    Track track(1.5, false);
    constexpr int kArpeggio[] = {72, 76, 79};  // C5 E5 G5, then C6 held
    for (size_t i = 0; i < std::size(kArpeggio); ++i) {
      track.Add(Voice{.start = 0.12 * double(i),
                      .length = 0.35,
                      .freq = Note(kArpeggio[i]),
                      .amp = 0.5,
                      .attack = 0.004,
                      .decay = 0.15,
                      .overtone2 = 0.3,
                      .overtone3 = 0.1});
    }
    track.Add(Voice{.start = 0.36,
                    .length = 1.1,
                    .freq = Note(84),
                    .amp = 0.6,
                    .attack = 0.004,
                    .decay = 0.45,
                    .overtone2 = 0.3,
                    .overtone3 = 0.1,
                    .vibratoHz = 5.0,
                    .vibratoDepth = 0.004});
    for (int midi : {60, 64, 67}) {
      track.Add(Voice{.start = 0.36,
                      .length = 1.1,
                      .freq = Note(midi),
                      .amp = 0.2,
                      .attack = 0.02,
                      .decay = 0.5,
                      .overtone2 = 0.2});
    }
    return track.Finish(0.7f);
  });
}

std::shared_ptr<const AudioClip> ClipSynth::LossJingle() {
  return Deferred("LossJingle", 1.5, [] {
    Track track(1.5, false);
    constexpr int kLine[] = {67, 63, 62};  // G4 Eb4 D4, then C4 sinking
    for (size_t i = 0; i < std::size(kLine); ++i) {
      track.Add(Voice{.start = 0.28 * double(i),
                      .length = 0.32,
                      .freq = Note(kLine[i]),
                      .amp = 0.5,
                      .attack = 0.012,
                      .decay = 0.25,
                      .overtone3 = 0.3,
                      .vibratoHz = 5.0,
                      .vibratoDepth = 0.003});
    }
    track.Add(Voice{.start = 0.84,
                    .length = 0.62,
                    .freq = Note(60),
                    .freqEnd = Note(60) * 0.97,
                    .amp = 0.55,
                    .attack = 0.012,
                    .decay = 0.35,
                    .overtone3 = 0.3,
                    .vibratoHz = 4.5,
                    .vibratoDepth = 0.006});
    track.Add(Voice{.start = 0.84,
                    .length = 0.62,
                    .freq = Note(48),
                    .amp = 0.3,
                    .attack = 0.03,
                    .decay = 0.4,
                    .overtone2 = 0.2});
    return track.Finish(0.65f);
  });
}

std::shared_ptr<const AudioClip> ClipSynth::FootStep() {
  return Deferred("FootStep", 0.12, [] {
    Track track(0.12, false);
    Noise noise;
    track.Add(Thump(0.0, 0.12, 120.0, 55.0, 0.8, 0.025));
    track.Add(NoiseBurst{.length = 0.08, .amp = 0.5, .attack = 0.002, .decay = 0.018, .lowPass = 0.06},
              noise);
    return track.Finish(0.5f);
  });
}

std::shared_ptr<const AudioClip> ClipSynth::MusicLoop() {
  constexpr double kEighth = 60.0 / 90.0 / 2.0;  // seconds at 90 bpm
  return Deferred("MusicLoop", 32 * kEighth, [=] {
    Track track(32 * kEighth, true);
    Noise noise;
    AddMusicBass(track, kEighth);
    AddMusicPad(track, kEighth);
    AddMusicMelody(track, kEighth);
    AddMusicPercussion(track, kEighth, noise);
    return track.Finish(0.45f);
  });
}

}  // namespace ss
