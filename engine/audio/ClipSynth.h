#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"

namespace ss {

/// Builds the game's sound clips from code, so no audio files ship. Every call returns a fresh clip whose
/// samples are rendered when it is first played (about 1 ms each; the music loop about 0.1 s), so the
/// silent back end never pays for them; deterministic: noise comes from a fixed seed.
class ClipSynth {
 public:
  /// UI button tick, 40 ms.
  static std::shared_ptr<const AudioClip> Click();
  /// Shot: a noise crack over a low thump, 180 ms.
  static std::shared_ptr<const AudioClip> Gunshot();
  /// One bright coin: two quick sine notes, 250 ms.
  static std::shared_ptr<const AudioClip> CoinChime();
  /// A sparkly run of several coin chimes, 700 ms.
  static std::shared_ptr<const AudioClip> Coins();
  /// A falling grunt-like tone and a body thud, 500 ms.
  static std::shared_ptr<const AudioClip> GuardDeath();
  /// Rising major arpeggio, 1.5 s.
  static std::shared_ptr<const AudioClip> WinJingle();
  /// Falling minor line, 1.5 s.
  static std::shared_ptr<const AudioClip> LossJingle();
  /// Soft short thud, 120 ms, silent at both ends so it loops.
  static std::shared_ptr<const AudioClip> FootStep();
  /// Calm stealthy music (bass, melody, light percussion), 16 beats at 90 bpm = 10.67 s, seamless when
  /// looped.
  static std::shared_ptr<const AudioClip> MusicLoop();
};

}  // namespace ss

// Levels: every clip is normalised to a fixed peak (effects 0.5-0.9, music 0.45) so mixing a few at
// once stays clear of clipping. One-shot clips fade in and out over a few milliseconds so they
// start and end on silence; the music is rendered circularly (note tails past the end wrap to the
// start), which makes its last sample flow into its first.
