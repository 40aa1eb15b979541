/*
 * Runs the SDL_mixer backend against SDL's dummy driver and compares its answers with what the
 * mixer itself reports for the same channel. The backend's channel numbers are used directly as
 * mixer channels. The last test makes the device fail to open and expects the clock-driven
 * behaviour of the silent backend instead.
 */
#include "engine/audio/detail/SdlAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"

namespace ss {
namespace {

// The dummy driver mixes into nothing, so these run on machines without a sound card.
class SdlAudioBackendTest : public ::testing::Test {
 protected:
  // Runs before the first fixture object is built, which matters because the audio member opens
  // the device in its constructor. The final 1 overrides a driver already set in the environment.
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

  SdlAudioBackend audio;
  std::shared_ptr<const AudioClip> looped = ClipSynth::Coins();  // played looping
  std::shared_ptr<const AudioClip> jingle = ClipSynth::WinJingle();
};

TEST_F(SdlAudioBackendTest, OpensTheDeviceWithTheDummyDriver) { EXPECT_TRUE(audio.DeviceOpen()); }

TEST_F(SdlAudioBackendTest, PlayAndStopDriveIsPlayingPerChannel) {
  const int a = audio.AllocateChannel();
  const int b = audio.AllocateChannel();
  EXPECT_EQ(b, a + 1);
  // An argument of -1 only queries the count, so this shows that the mixer holds exactly the
  // channels handed out here.
  EXPECT_EQ(Mix_AllocateChannels(-1), 2);
  EXPECT_FALSE(audio.IsPlaying(a));
  audio.Play(a, looped, true, 0.5f);
  EXPECT_TRUE(audio.IsPlaying(a));
  EXPECT_FALSE(audio.IsPlaying(b));
  // A volume of -1 leaves the setting alone and returns it. MIX_MAX_VOLUME is 128, so 0.5 becomes
  // 64.
  EXPECT_EQ(Mix_Volume(a, -1), MIX_MAX_VOLUME / 2);
  audio.SetVolume(a, 2.f);
  EXPECT_EQ(Mix_Volume(a, -1), MIX_MAX_VOLUME);
  audio.Stop(a);
  EXPECT_FALSE(audio.IsPlaying(a));
}

TEST_F(SdlAudioBackendTest, NewPlayReplacesTheClipAndReusesConversions) {
  const int channel = audio.AllocateChannel();
  audio.Play(channel, looped, true, 1.f);
  // Kept for its address: getting the same chunk back later shows that the converted clip was
  // reused.
  Mix_Chunk* loopedChunk = Mix_GetChunk(channel);
  audio.Play(channel, jingle, false, 1.f);
  EXPECT_TRUE(audio.IsPlaying(channel));
  EXPECT_NE(Mix_GetChunk(channel), loopedChunk);
  audio.Play(channel, looped, true, 1.f);
  EXPECT_EQ(Mix_GetChunk(channel), loopedChunk) << "a clip is converted once and cached";
}

TEST_F(SdlAudioBackendTest, ConvertedClipHasTheDeviceFormatAndLength) {
  const int channel = audio.AllocateChannel();
  audio.Play(channel, jingle, false, 1.f);
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  // The chunk's length is in bytes, so it is divided by the bytes per second of the opened format.
  // At 44100 Hz, stereo and 16 bits that would be 176400.
  const double bytesPerSecond = double(rate) * channels * SDL_AUDIO_BITSIZE(format) / 8;
  EXPECT_NEAR(Mix_GetChunk(channel)->alen / bytesPerSecond, jingle->LengthSeconds(), 0.01);
}

TEST_F(SdlAudioBackendTest, PauseAllPausesAndResumesEveryChannel) {
  const int channel = audio.AllocateChannel();
  audio.Play(channel, looped, true, 1.f);
  audio.PauseAll(true);
  EXPECT_EQ(Mix_Paused(channel), 1);
  EXPECT_TRUE(audio.IsPlaying(channel));
  const int later = audio.AllocateChannel();
  audio.Play(later, jingle, false, 1.f);
  // Asks the mixer and not the backend, whose IsPlaying also says true for a paused clip.
  EXPECT_EQ(Mix_Paused(later), 1) << "a clip started during a pause waits for the resume";
  audio.PauseAll(false);
  EXPECT_EQ(Mix_Paused(channel), 0);
  EXPECT_EQ(Mix_Paused(later), 0);
}

TEST_F(SdlAudioBackendTest, VibrateWithoutAHapticDeviceLogsALine) {
  // The log line is expected only where no device exists, so machines with one skip the test.
  if (SDL_NumHaptics() > 0) GTEST_SKIP() << "this machine has a haptic device";
  Log::Clear();
  audio.Vibrate(100);
  EXPECT_TRUE(Log::Contains("Vibrate: no haptic device"));
}

// A plain TEST, since the fixture would open a working dummy device first.
TEST(SdlAudioBackendWithoutDevice, LogsAndBehavesAsTheNullBackEnd) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  Log::Clear();
  SdlAudioBackend audio;
  // Restored as soon as the constructor has tried to open the device, so that backends built later
  // get the dummy driver again.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_FALSE(audio.DeviceOpen());
  EXPECT_TRUE(Log::Contains("playing silently"));
  const int channel = audio.AllocateChannel();
  audio.Update(2.0);
  // 4410 samples are the tenth of a second that the times below rely on: start at 2.0, end at 2.1.
  audio.Play(channel, std::make_shared<const AudioClip>("tenth", std::vector<float>(4410, 0.1f)), false, 1.f);
  audio.Update(2.09);
  EXPECT_TRUE(audio.IsPlaying(channel));
  audio.Update(2.1);
  EXPECT_FALSE(audio.IsPlaying(channel));
}

}  // namespace
}  // namespace ss
