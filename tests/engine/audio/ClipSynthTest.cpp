/*
 * Measures the synthesized clips as plain sample arrays, since a test cannot listen: peak and RMS
 * stand for loudness, and steps between neighbouring samples stand for clicks. A table of
 * one-shots with their names and lengths feeds most of the tests, while the music loop is checked
 * on its own for its seam. The last tests cover deferred rendering, where a clip knows its length
 * before it has samples.
 */
#include "engine/audio/ClipSynth.h"

#include "engine/audio/NullAudioBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ss {
namespace {

using Factory = std::shared_ptr<const AudioClip> (*)();

struct OneShot {
  const char* name;
  Factory make;
  double seconds;
};

// A new one-shot needs a row here to be covered by the table-driven tests. The last value is its
// length in seconds.
const OneShot kOneShots[] = {
    {"Click", &ClipSynth::Click, 0.04},          {"Gunshot", &ClipSynth::Gunshot, 0.18},
    {"CoinChime", &ClipSynth::CoinChime, 0.25},  {"Coins", &ClipSynth::Coins, 0.7},
    {"GuardDeath", &ClipSynth::GuardDeath, 0.5}, {"WinJingle", &ClipSynth::WinJingle, 1.5},
    {"LossJingle", &ClipSynth::LossJingle, 1.5}, {"FootStep", &ClipSynth::FootStep, 0.12},
};

float Peak(const std::vector<float>& s) {
  float peak = 0.f;
  for (float x : s) peak = std::max(peak, std::abs(x));
  return peak;
}

// Covers [begin, end), which must not be empty because the sum is divided by its length.
double Rms(const std::vector<float>& s, size_t begin, size_t end) {
  double sum = 0.0;
  for (size_t i = begin; i < end; ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / double(end - begin));
}

// Mean absolute step between neighbouring samples over [begin, end).
double MeanStep(const std::vector<float>& s, size_t begin, size_t end) {
  double sum = 0.0;
  for (size_t i = begin + 1; i < end; ++i) sum += std::abs(s[i] - s[i - 1]);
  // A range of n samples has n - 1 steps, so it must hold at least two samples.
  return sum / double(end - begin - 1);
}

// Has to return void for the ASSERT macros, which leave this helper but not the calling test.
void ExpectSoundsAndStaysInRange(const AudioClip& clip) {
  const std::vector<float>& s = clip.Samples();
  ASSERT_FALSE(s.empty()) << clip.Name();
  // Must come before the peak checks: std::max keeps the old peak when compared with NaN, so Peak
  // would hide a NaN sample.
  for (float x : s) ASSERT_TRUE(std::isfinite(x)) << clip.Name();
  EXPECT_LE(Peak(s), 0.95f) << clip.Name() << " must leave headroom and never clip";
  EXPECT_GT(Peak(s), 0.3f) << clip.Name() << " is too quiet";
  EXPECT_GT(Rms(s, 0, s.size()), 0.02) << clip.Name() << " is nearly silent";
}

TEST(ClipSynth, OneShotsHaveTheirIntendedLengthsAndNames) {
  for (const OneShot& o : kOneShots) {
    const auto clip = o.make();
    EXPECT_EQ(clip->Name(), o.name);
    // One sample of tolerance, as a length in seconds need not fall on a whole sample.
    EXPECT_NEAR(clip->LengthSeconds(), o.seconds, 1.0 / AudioClip::kSampleRate) << o.name;
  }
}

TEST(ClipSynth, OneShotsAreAudibleWithoutClipping) {
  for (const OneShot& o : kOneShots) ExpectSoundsAndStaysInRange(*o.make());
}

TEST(ClipSynth, OneShotsStartAndEndOnSilence) {
  const size_t edge = AudioClip::kSampleRate / 2000;  // 0.5 ms
  for (const OneShot& o : kOneShots) {
    const auto clip = o.make();
    const std::vector<float>& s = clip->Samples();
    EXPECT_LT(std::abs(s.front()), 1e-3f) << o.name;
    EXPECT_LT(std::abs(s.back()), 1e-3f) << o.name;
    // The first sample alone may be silent and still be followed by a jump, so the peak of the
    // whole edge is limited as well.
    EXPECT_LT(Peak({s.begin(), s.begin() + edge}), 0.1f) << o.name << " starts with a click";
    EXPECT_LT(Peak({s.end() - edge, s.end()}), 0.1f) << o.name << " ends with a click";
  }
}

TEST(ClipSynth, EveryClipIsTheSameOnEveryCall) {
  // Two separate calls must agree sample for sample, so any noise in a clip has to be repeatable.
  for (const OneShot& o : kOneShots) EXPECT_EQ(o.make()->Samples(), o.make()->Samples()) << o.name;
  EXPECT_EQ(ClipSynth::MusicLoop()->Samples(), ClipSynth::MusicLoop()->Samples());
}

TEST(ClipSynth, CoinsIsARunOfSeveralChimes) {
  // Several separate onsets: count 10 ms windows whose level jumps well above the one before.
  const auto coins = ClipSynth::Coins();
  const std::vector<float>& s = coins->Samples();
  const size_t window = AudioClip::kSampleRate / 100;
  int onsets = 0;
  double previous = 0.0;
  // Whole windows only; a shorter remainder at the end is ignored.
  for (size_t begin = 0; begin + window <= s.size(); begin += window) {
    const double level = Rms(s, begin, begin + window);
    // The factor asks for a clear rise and the added 0.01 keeps flutter in near silence from
    // counting: after a level of 0.02 the next window must exceed 0.04.
    if (level > 1.5 * previous + 0.01) ++onsets;
    previous = level;
  }
  EXPECT_GE(onsets, 4);
}

TEST(ClipSynth, MusicLoopIsAudibleAndBetweenEightAndSixteenSeconds) {
  const auto music = ClipSynth::MusicLoop();
  EXPECT_EQ(music->Name(), "MusicLoop");
  EXPECT_GE(music->LengthSeconds(), 8.0);
  EXPECT_LE(music->LengthSeconds(), 16.0);
  ExpectSoundsAndStaysInRange(*music);
}

TEST(ClipSynth, MusicLoopEndFlowsIntoItsStart) {
  const auto music = ClipSynth::MusicLoop();
  const std::vector<float>& s = music->Samples();
  const size_t n = s.size();
  const size_t around = AudioClip::kSampleRate / 100;  // 10 ms either side of the seam
  // The livelier side of the seam sets the scale, so the limit follows the music and not a fixed
  // number.
  const double typicalStep = std::max(MeanStep(s, n - around, n), MeanStep(s, 0, around));
  // Looping plays the first sample right after the last, so this is the step heard at the seam.
  const double seamStep = std::abs(s.front() - s.back());
  EXPECT_LE(seamStep, 3.0 * typicalStep + 1e-4) << "the loop point clicks";
  // Sound carries across the seam (notes ring over it) rather than two silences meeting.
  EXPECT_GT(Rms(s, n - around, n), 0.01);
}

// The silent back end plays by length alone: a clip it plays is never rendered, and reading the samples
// later gives exactly the length it was played for.
TEST(ClipSynth, ClipsRenderOnFirstReadAndTheSilentBackEndNeverReads) {
  std::vector<std::shared_ptr<const AudioClip>> clips{ClipSynth::MusicLoop()};
  for (const OneShot& o : kOneShots) clips.push_back(o.make());
  NullAudioBackend audio;
  const int channel = audio.AllocateChannel();
  for (const auto& clip : clips) {
    // All clips share one channel, so each Play replaces the clip before it without any time
    // passing.
    audio.Play(channel, clip, false, 1.f);
    EXPECT_TRUE(audio.IsPlaying(channel)) << clip->Name();
    // Must be asked before Samples() below, because that call is what renders the clip.
    EXPECT_FALSE(clip->Rendered()) << clip->Name() << " was synthesized for the silent back end";
    const double length = clip->LengthSeconds();
    EXPECT_EQ(clip->Samples().size(), clip->SampleCount()) << clip->Name();
    EXPECT_TRUE(clip->Rendered()) << clip->Name();
    EXPECT_DOUBLE_EQ(clip->LengthSeconds(), length) << clip->Name();
  }
}

// The declared length wins over what the renderer returns. With 100 declared, 40 rendered samples
// are followed by 60 zeros, and 250 are cut to the first 100; with 0 declared the clip stays
// empty.
TEST(AudioClip, DeferredRenderIsFittedToTheDeclaredLength) {
  const struct { size_t declared, rendered; } cases[] = {{100, 100}, {100, 40}, {100, 250}, {0, 10}};
  for (const auto& c : cases) {
    int calls = 0;
    const AudioClip clip("fit", c.declared, [&] {
      ++calls;
      return std::vector<float>(c.rendered, 0.5f);
    });
    ASSERT_EQ(clip.Samples().size(), c.declared) << c.rendered << " rendered";
    // A second read must return the stored samples and not run the renderer again.
    clip.Samples();
    EXPECT_EQ(calls, 1) << "rendered more than once";
    const size_t kept = std::min(c.declared, c.rendered);
    for (size_t i = 0; i < c.declared; ++i)
      ASSERT_EQ(clip.Samples()[i], i < kept ? 0.5f : 0.f) << "sample " << i << " of " << c.rendered;
  }
}

}  // namespace
}  // namespace ss
