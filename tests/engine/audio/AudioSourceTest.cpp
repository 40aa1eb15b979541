/*
 * Plays clips through AudioSource components in a stepped scene and watches the outcome on a
 * silent backend. Each audio step runs a scene frame and then hands the game time to the backend,
 * which is what lets clips come to an end.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/NullAudioBackend.h"
#include "tests/engine/core/CoreFixture.h"

namespace ss::test {
namespace {

class AudioSourceComponent : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    auto backend = std::make_unique<NullAudioBackend>();
    // Ownership moves to AudioSystem below; this plain pointer stays usable until TearDown
    // installs nullptr.
    null_ = backend.get();
    AudioSystem::Install(std::move(backend));
  }
  void TearDown() override {
    // The scene goes first, while the backend is still installed, so sources that are torn down
    // with it still have one to stop on.
    CoreFixture::TearDown();
    AudioSystem::Install(nullptr);
  }
  void StepAudio(int frames) {
    for (int i = 0; i < frames; ++i) {
      Step();
      AudioSystem::Backend().Update(Time::time());
    }
  }
  NullAudioBackend* null_ = nullptr;
};

TEST_F(AudioSourceComponent, ANewPlayCutsTheOldClipOff) {
  AudioSource& source = scene().CreateObject("Slot").AddComponent<AudioSource>();
  source.clip = ClipSynth::WinJingle();
  source.Play();
  StepAudio(5);
  EXPECT_TRUE(source.isPlaying());
  source.clip = ClipSynth::Click();
  source.Play();
  EXPECT_EQ(null_->PlayingClip(0), source.clip);
  StepAudio(10);  // the click is 40 ms: long over, and the jingle does not come back
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceComponent, EachSourceHasItsOwnChannelAndDisablingStopsIt) {
  GameObject& o = scene().CreateObject("Sounds");
  AudioSource& a = o.AddComponent<AudioSource>();
  AudioSource& b = o.AddComponent<AudioSource>();
  a.clip = ClipSynth::MusicLoop();
  a.loop = true;
  b.clip = ClipSynth::Gunshot();
  a.Play();
  b.Play();
  // 60 frames are 1.2 s, well past the 0.18 s gunshot.
  StepAudio(60);
  EXPECT_TRUE(a.isPlaying()) << "a looping clip plays on";
  EXPECT_FALSE(b.isPlaying());
  o.SetActive(false);
  EXPECT_FALSE(a.isPlaying());
}

}  // namespace
}  // namespace ss::test
