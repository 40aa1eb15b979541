/*
 * Checks which clips the sound manager puts on its audio sources in a running play scene, and how
 * the stored "Music" and "Sound" switches hold them back. A slot holds one clip at a time, so a
 * new sound replaces the old one there and leaves the other slots alone.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/shell/SoundManager.h"
#include "tests/support/PlayHarness.h"

namespace ss::test {
namespace {

class Sounds : public ::testing::Test {
 protected:
  // Two frames let the scene's start-up run before the manager is read. Settings that the music
  // start depends on must be stored before this call.
  SoundManager& StartPlay() {
    h_.StartLevel(3);
    h_.Step(2);
    return *SoundManager::Instance;
  }
  PlayHarness h_;
};

TEST_F(Sounds, ThePlaySceneStartsItsMusicLoopingAtHalfVolume) {
  SoundManager& m = StartPlay();
  ASSERT_EQ(m.Audio_Sources.size(), 5u);
  AudioSource& music = *m.Audio_Sources[0];
  EXPECT_EQ(music.clip, m.Background);
  EXPECT_TRUE(music.loop);
  EXPECT_FLOAT_EQ(music.volume(), 0.5f);
  EXPECT_TRUE(music.isPlaying());
}

TEST_F(Sounds, WithMusicOffThePlaySceneStartsSilent) {
  Prefs::SetInt("Music", 0);
  SoundManager& m = StartPlay();
  EXPECT_FALSE(m.Audio_Sources[0]->isPlaying());
  EXPECT_EQ(m.Audio_Sources[0]->clip, nullptr);
}

TEST_F(Sounds, WithSoundOffNoEffectStartsOrChangesASlot) {
  SoundManager& m = StartPlay();
  // Stored after the start, so the switch must take effect on the next Play_Sound without a
  // reload.
  Prefs::SetInt("Sound", 0);
  m.Play_Sound(2, m.Coins);
  EXPECT_EQ(m.Audio_Sources[2]->clip, nullptr);
  EXPECT_FALSE(m.Audio_Sources[2]->isPlaying());
}

TEST_F(Sounds, ANewSoundCutsTheOldOneOnItsSlotButNotOnOthers) {
  SoundManager& m = StartPlay();
  m.Play_Sound(2, m.Coins);
  m.Play_Sound(3, m.Die);
  EXPECT_TRUE(m.Audio_Sources[2]->isPlaying());
  EXPECT_TRUE(m.Audio_Sources[3]->isPlaying());
  m.Play_Sound(2, m.BulletFire);
  EXPECT_EQ(m.Audio_Sources[2]->clip, m.BulletFire);
  EXPECT_FALSE(m.Audio_Sources[2]->loop);
  EXPECT_TRUE(m.Audio_Sources[3]->isPlaying());
  m.Play_Sound(1, m.FootStep);
  EXPECT_TRUE(m.Audio_Sources[1]->loop) << "only the footstep loops";
}

TEST_F(Sounds, AMissingSlotIsLoggedNotACrash) {
  SoundManager& m = StartPlay();
  // The scene has five sources, slots 0 to 4, so 7 is out of range.
  m.Play_Sound(7, m.Coin);
  EXPECT_TRUE(Log::Contains("no audio source in slot 7"));
}

}  // namespace
}  // namespace ss::test
