/*
 * Drives the silent backend with hand-written clock times, so each test can say exactly when a
 * clip ends. Play stamps a clip with the time of the latest Update, and IsPlaying compares the
 * clock with that start plus the clip's length; nothing ends until Update moves the clock.
 * Pausing, looping and replaying are checked through the end times they lead to.
 */
#include "engine/audio/NullAudioBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"

namespace ss {
namespace {

std::shared_ptr<const AudioClip> ClipOfSeconds(const char* name, double seconds) {
  // Adding 0.5 rounds to the nearest sample; the bare cast would drop one whenever the product
  // lands just below a whole number.
  const auto count = static_cast<size_t>(seconds * AudioClip::kSampleRate + 0.5);
  return std::make_shared<const AudioClip>(name, std::vector<float>(count, 0.25f));
}

class NullAudioBackendTest : public ::testing::Test {
 protected:
  // Must stay declared before the channel, whose initializer already calls it.
  NullAudioBackend audio;
  int channel = audio.AllocateChannel();
  std::shared_ptr<const AudioClip> tenthSecond = ClipOfSeconds("tenth", 0.1);
  std::shared_ptr<const AudioClip> oneSecond = ClipOfSeconds("second", 1.0);
};

// The end itself is excluded: started at 1.0 with 0.1 s to play, the clip is over at exactly 1.1.
TEST_F(NullAudioBackendTest, ClipPlaysWhileTimeIsBeforeStartPlusLength) {
  audio.Update(1.0);
  audio.Play(channel, tenthSecond, false, 1.f);
  const struct {
    double time;
    bool playing;
  } cases[] = {{1.0, true}, {1.05, true}, {1.0999, true}, {1.1, false}, {1.2, false}};
  for (const auto& c : cases) {
    audio.Update(c.time);
    EXPECT_EQ(audio.IsPlaying(channel), c.playing) << "at game time " << c.time;
  }
}

TEST_F(NullAudioBackendTest, ClipEndingOnAFrameBoundaryIsFinishedInThatFrame) {
  // 50 fps steps summed in floating point: the fifth frame after the start lands on the end.
  double time = 0.0;
  audio.Play(channel, tenthSecond, false, 1.f);
  for (int frame = 1; frame <= 5; ++frame) {
    // Five rounded additions need not give exactly 0.1, so the end test has to tolerate a tiny
    // shortfall or the clip would last one frame longer.
    time += 0.02;
    audio.Update(time);
    EXPECT_EQ(audio.IsPlaying(channel), frame < 5) << "frame " << frame;
  }
}

TEST_F(NullAudioBackendTest, NewPlayCutsTheOldClipOff) {
  audio.Play(channel, oneSecond, false, 1.f);
  audio.Update(0.5);
  audio.Play(channel, tenthSecond, false, 1.f);
  EXPECT_EQ(audio.PlayingClip(channel), tenthSecond);
  // The new clip runs from 0.5 to 0.6. The old one would have lasted until 1.0, so an answer of
  // true here would mean that it is still tracked.
  audio.Update(0.6);
  EXPECT_FALSE(audio.IsPlaying(channel)) << "the one-second clip must not resume after the cut";
}

TEST_F(NullAudioBackendTest, ReplayingRestartsFromTheBeginning) {
  audio.Play(channel, tenthSecond, false, 1.f);
  audio.Update(0.08);
  audio.Play(channel, tenthSecond, false, 1.f);
  // The restart at 0.08 moves the end from 0.1 to 0.18, so the clip must still be playing here.
  audio.Update(0.17);
  EXPECT_TRUE(audio.IsPlaying(channel));
  audio.Update(0.18);
  EXPECT_FALSE(audio.IsPlaying(channel));
}

TEST_F(NullAudioBackendTest, LoopKeepsPlayingUntilStopped) {
  audio.Play(channel, tenthSecond, true, 1.f);
  // A thousand clip lengths later in a single jump: a loop has no end time to run into.
  audio.Update(100.0);
  EXPECT_TRUE(audio.IsPlaying(channel));
  audio.Stop(channel);
  EXPECT_FALSE(audio.IsPlaying(channel));
  EXPECT_EQ(audio.PlayingClip(channel), nullptr);
}

TEST_F(NullAudioBackendTest, StopEndsAOneShotEarly) {
  audio.Play(channel, oneSecond, false, 1.f);
  audio.Update(0.2);
  audio.Stop(channel);
  EXPECT_FALSE(audio.IsPlaying(channel));
}

TEST_F(NullAudioBackendTest, ChannelsPlayIndependently) {
  const int other = audio.AllocateChannel();
  EXPECT_EQ(other, channel + 1);
  audio.Play(channel, tenthSecond, false, 1.f);
  audio.Play(other, oneSecond, false, 1.f);
  audio.Update(0.5);
  EXPECT_FALSE(audio.IsPlaying(channel));
  EXPECT_TRUE(audio.IsPlaying(other));
  audio.Stop(other);
  EXPECT_FALSE(audio.IsPlaying(other));
}

TEST_F(NullAudioBackendTest, PauseFreezesProgressAndResumeCarriesOn) {
  audio.Play(channel, tenthSecond, false, 1.f);
  audio.Update(0.05);
  audio.PauseAll(true);
  // The clock moves on while paused but the clip does not: 0.05 s are played and 0.05 s remain.
  // Resuming at 10.0 therefore puts the end at 10.05.
  audio.Update(10.0);
  EXPECT_TRUE(audio.IsPlaying(channel)) << "a paused clip still counts as playing";
  audio.PauseAll(false);
  audio.Update(10.049);
  EXPECT_TRUE(audio.IsPlaying(channel));
  audio.Update(10.05);
  EXPECT_FALSE(audio.IsPlaying(channel));
}

TEST_F(NullAudioBackendTest, ClipStartedWhilePausedWaitsForResume) {
  audio.PauseAll(true);
  audio.Update(3.0);
  // Started at 3.0 during the pause, the clip makes no progress until the resume at 4.0, so it
  // ends at 4.1 and not at 3.1.
  audio.Play(channel, tenthSecond, false, 1.f);
  audio.Update(4.0);
  audio.PauseAll(false);
  audio.Update(4.09);
  EXPECT_TRUE(audio.IsPlaying(channel));
  audio.Update(4.1);
  EXPECT_FALSE(audio.IsPlaying(channel));
}

TEST_F(NullAudioBackendTest, VolumeIsClampedToZeroToOne) {
  audio.Play(channel, tenthSecond, false, 1.7f);
  EXPECT_FLOAT_EQ(audio.Volume(channel), 1.f);
  audio.SetVolume(channel, 0.25f);
  EXPECT_FLOAT_EQ(audio.Volume(channel), 0.25f);
  audio.SetVolume(channel, -2.f);
  EXPECT_FLOAT_EQ(audio.Volume(channel), 0.f);
}

TEST_F(NullAudioBackendTest, PlayWithoutAClipWarnsAndStopsTheChannel) {
  // Emptied first, so that the message found below can only come from this test.
  Log::Clear();
  audio.Play(channel, oneSecond, false, 1.f);
  // A null clip also cuts off the one-second clip that is already playing on the channel.
  audio.Play(channel, nullptr, false, 1.f);
  EXPECT_FALSE(audio.IsPlaying(channel));
  EXPECT_TRUE(Log::Contains("without a clip"));
}

TEST_F(NullAudioBackendTest, EmptyClipNeverPlays) {
  // Looping is on deliberately: a clip without length must not count as playing forever.
  audio.Play(channel, std::make_shared<const AudioClip>("empty", std::vector<float>{}), true, 1.f);
  EXPECT_FALSE(audio.IsPlaying(channel));
}

TEST_F(NullAudioBackendTest, VibrateIsRecorded) {
  audio.Vibrate(40);
  audio.Vibrate(250);
  // Calls are counted, while the duration is that of the latest one.
  EXPECT_EQ(audio.VibrateCount(), 2);
  EXPECT_EQ(audio.LastVibrateMilliseconds(), 250);
}

}  // namespace
}  // namespace ss
