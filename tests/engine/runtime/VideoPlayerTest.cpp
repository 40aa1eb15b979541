/*
 * Plays a tiny generated clip and reads the pixels of the player's texture to tell which picture
 * is showing. Time moves only when StepAndGrey begins a frame and runs the scene's phases, so the
 * results do not depend on how fast the machine is. Brightness rises from picture to picture,
 * which lets one grey value identify each.
 */
#include "engine/runtime/VideoPlayer.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/engine/core/ObjectPhases.h"
#include "tests/engine/platform/PlatformTestUtil.h"
#include "tests/support/TinyClip.h"

namespace ss {
namespace {

// Four pictures at 10 per second, each lighter than the one before; stepped in 0.02 s frames.
class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    std::string error;
    ASSERT_TRUE(test::EncodeTinyClip(dir_ / "clip.mp4", 32, 24, 4, 10, &error)) << error;
    scene_.BeginBuild();
    player_ = &scene_.CreateObject("Video").AddComponent<VideoPlayer>();
    scene_.EndBuild();
  }
  // Steps `frames` frames of 0.02 s and returns the grey of the picture on show.
  int StepAndGrey(int frames) {
    for (int i = 0; i < frames; ++i) {
      // Game time has to advance before the phases run, since the player takes its step from it.
      Time::BeginFrame(0.02);
      test::RunObjectPhases(scene_);
    }
    const Texture& t = *player_->texture();
    // Column 16 of row 12 is the middle of the 32 x 24 picture; pixel 12 * 32 + 16 = 400 starts at
    // byte 1600, its red value. An empty texture gives -1, which no pixel can.
    return t.rgba().empty() ? -1 : t.rgba()[(12 * 32 + 16) * 4];
  }

  test::TempDir dir_;
  Scene scene_{"VideoScene"};
  VideoPlayer* player_ = nullptr;
};

TEST_F(VideoPlayerTest, PicturesFollowGameTimeAndTheClipLoops) {
  ASSERT_TRUE(player_->SetSource(dir_ / "clip.mp4"));
  const Texture& texture = *player_->texture();
  EXPECT_EQ(texture.width(), 32);
  EXPECT_EQ(texture.height(), 24);
  // With no frame stepped, the first picture must already be there from SetSource.
  std::vector<int> seen = {StepAndGrey(0)};
  seen.push_back(StepAndGrey(4));  // 0.08 s: still the first picture
  // The time stands at 0.08 s, so one frame reaches 0.1 s; after that a picture lasts five frames.
  for (int picture = 1; picture < 4; ++picture)
    seen.push_back(StepAndGrey(picture == 1 ? 1 : 5));  // 0.1, 0.2, 0.3 s
  seen.push_back(StepAndGrey(5));                       // 0.4 s: the clip is over and starts again
  EXPECT_EQ(seen[0], seen[1]);
  for (int i = 2; i <= 4; ++i)
    EXPECT_GT(seen[i], seen[i - 1] + 20) << "picture " << i - 1 << " at " << i * 0.1 << " s";
  EXPECT_NEAR(seen[5], seen[0], 4) << "after the last picture the first comes back";
  // Four pictures at 10 per second last 0.4 s, so play time wraps back to 0.
  EXPECT_NEAR(player_->playTime(), 0.0, 1e-6);
}

TEST_F(VideoPlayerTest, AHiddenPlayerIsPausedAndPlaysOnWhenShown) {
  ASSERT_TRUE(player_->SetSource(dir_ / "clip.mp4"));
  const int first = StepAndGrey(0);
  player_->gameObject().SetActive(false);
  EXPECT_EQ(StepAndGrey(20), first);
  EXPECT_EQ(player_->playTime(), 0.0);
  player_->gameObject().SetActive(true);
  // Five frames are 0.1 s, just enough for the second picture when play resumes from 0.
  EXPECT_GT(StepAndGrey(5), first + 20);
}

TEST_F(VideoPlayerTest, AnUnplayableSourceKeepsTheOldPictureAndSaysWhichFile) {
  ASSERT_TRUE(player_->SetSource(dir_ / "clip.mp4"));
  // An unchanged version shows that the failed load never touched the pixels.
  const uint64_t version = player_->texture()->version();
  std::ofstream(dir_ / "broken.mp4") << "not a video";
  // Cleared so that the file name found below was logged by this call.
  Log::Clear();
  EXPECT_FALSE(player_->SetSource(dir_ / "broken.mp4"));
  EXPECT_TRUE(Log::Contains("broken.mp4"));
  EXPECT_EQ(player_->texture()->version(), version);
  EXPECT_EQ(player_->source(), dir_ / "clip.mp4");
}

}  // namespace
}  // namespace ss
