// Real offscreen frames of play feedback: the red edge of a hit, the "!" of a spotted guard and the
// pause panel, checked on pixels. With SHADOWSTEP_SHOTS set to a folder the frames are kept there.
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "game/flow/GameController.h"
#include "game/guards/AiPlayerController.h"
#include "game/level/LevelGenerator.h"
#include "game/player/PlayerController.h"
#include "game/scenes/GameScenes.h"

namespace ss::test {
namespace {

// Channels run from 0 to 255 and are held as int, so sums and differences between two frames can
// exceed 255 or go below zero without wrapping.
struct Rgb {
  int r, g, b;
};

// A screenshot read back from disk into memory. If loading or converting fails the surface stays
// null, so ok() has to be checked before any pixel is read.
class Frame {
 public:
  explicit Frame(const std::string& path) {
    const SurfacePtr loaded(IMG_Load(path.c_str()));
    // RGBA32 fixes the byte order in memory as red, green, blue, alpha whatever the file's own
    // format, which At relies on.
    if (loaded) rgba_.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  }
  bool ok() const { return rgba_ != nullptr; }
  Rgb At(int x, int y) const {  // y from the top
    // Rows are stepped by pitch, because a surface may pad each row beyond width * 4 bytes. The
    // coordinates are not checked and must lie inside the picture.
    const auto* p = static_cast<const uint8_t*>(rgba_->pixels) + y * rgba_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  // Mean of one channel over a box, y from the top.
  double Mean(int channel, int x0, int y0, int x1, int y1) const {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++n) {
        const Rgb c = At(x, y);
        sum += channel == 0 ? c.r : channel == 1 ? c.g : c.b;
      }
    // The box excludes x1 and y1, and an empty box gives 0 instead of dividing by zero.
    return n ? sum / n : 0.0;
  }

 private:
  struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  using SurfacePtr = std::unique_ptr<SDL_Surface, FreeSurface>;
  SurfacePtr rgba_;
};

class FeedbackRender : public ::testing::Test {
 protected:
  void SetUp() override {
    // TearDown turns the echo back on, and GoogleTest calls it even when SetUp skips the test.
    Log::SetEcho(false);
    game_ = StartUnattendedGame(4, RunMode::Offscreen);
    if (!game_->ok()) GTEST_SKIP() << "no OpenGL context can be made on this machine";
    const char* keep = std::getenv("SHADOWSTEP_SHOTS");
    dir_ = keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
    keep_ = keep != nullptr;
    Prefs::SetInt("CurrentLevel", 3);
    ASSERT_TRUE(game_->LoadScene("PlayScene"));
    // Steps until play has begun, but for 2000 frames at most, so that a start that never comes
    // cannot hang the test.
    for (int i = 0; i < 2000 && !GameController::Instance->_gameStart; ++i) game_->StepFrame();
  }
  void TearDown() override { Log::SetEcho(true); }
  Frame Shot(const std::string& name) {
    const std::string path = (dir_ / ("shadowstep-" + name + ".png")).string();
    EXPECT_TRUE(game_->SaveScreenshot(path));
    Frame f(path);
    // The pixels are already in memory, so the file can go unless a folder was named to keep it
    // in.
    if (!keep_) std::filesystem::remove(path);
    return f;
  }

  std::unique_ptr<Engine> game_;
  std::filesystem::path dir_;
  bool keep_ = false;
};

TEST_F(FeedbackRender, AHitReddensTheEdgeASpottedGuardShowsItsSignAndThePauseDimsTheArena) {
  GameObject& player = *LevelGenerator::Instance->Player;
  const Frame before = Shot("play");
  ASSERT_TRUE(before.ok());

  GameObject& bullet = player.scene().CreateObject("TestBullet");
  bullet.SetTag("bullet");
  bullet.transform().SetPosition(player.transform().position() + Vec3(0.f, 1.f, 1.f));
  // Calls the trigger handler directly with a bullet made for the purpose, so the hit does not
  // depend on a guard's aim or on the physics step.
  player.GetComponent<PlayerController>()->OnTriggerEnter(
      bullet.AddComponent<Collider>(ColliderShape::Sphere(0.1f), true));
  game_->StepFrame();
  const Frame hit = Shot("hit");
  ASSERT_TRUE(hit.ok());
  // The left and right edges at mid-height: redder than before, and redder than they are green.
  for (int x0 : {0, 520}) {
    EXPECT_GT(hit.Mean(0, x0, 400, x0 + 20, 560), before.Mean(0, x0, 400, x0 + 20, 560) + 30) << x0;
    // Comparing red with green as well rules out an edge that has merely become brighter overall.
    EXPECT_GT(hit.Mean(0, x0, 400, x0 + 20, 560), hit.Mean(1, x0, 400, x0 + 20, 560) + 40) << x0;
  }

  // A guard in plain view that has the player in sight.
  GameObject& guard = *LevelGenerator::Instance->AiPlayers.front();
  guard.transform().SetPosition(player.transform().position() + Vec3(2.f, 0.f, 6.f));
  for (int i = 0; i < 40; ++i) {
    // Set again before every step, so each frame starts with the guard firing whatever the
    // previous step left in the flag.
    guard.GetComponent<AiPlayerController>()->_isFiring = true;
    game_->StepFrame();
  }
  guard.GetComponent<AiPlayerController>()->_isFiring = true;
  game_->StepFrame();
  const Frame spotted = Shot("spotted");
  ASSERT_TRUE(spotted.ok());
  const Vec3 sign = Camera::Main()->WorldToScreenPoint(guard.transform().position() + Vec3(0.f, 2.75f, 0.f));
  // Screen points count y from the bottom and At counts it from the top of the 960-pixel frame: a
  // point at y 700 is in row 260.
  const int sx = static_cast<int>(sign.x), sy = 960 - static_cast<int>(sign.y);
  // The margin keeps the 25 by 25 box read below inside the frame.
  ASSERT_TRUE(sx > 20 && sx < 520 && sy > 20 && sy < 940) << sx << ", " << sy;
  int yellow = 0;
  for (int y = sy - 12; y <= sy + 12; ++y)
    for (int x = sx - 12; x <= sx + 12; ++x) {
      const Rgb c = spotted.At(x, y);
      if (c.r > 200 && c.g > 170 && c.b < 90) ++yellow;
    }
  // The box holds 625 pixels, so roughly a tenth of it has to be yellow.
  EXPECT_GT(yellow, 60) << "the yellow sign over the guard";

  game_->PressBack();
  game_->StepFrame();
  const Frame paused = Shot("pause");
  ASSERT_TRUE(paused.ok());
  // Compared with the frame taken just before the pause, green in the lower part must drop below
  // 60 percent.
  EXPECT_LT(paused.Mean(1, 40, 700, 500, 860), spotted.Mean(1, 40, 700, 500, 860) * 0.6) << "dimmed";
  int white = 0;  // the panel's title
  for (int y = 330; y < 400; ++y)
    for (int x = 100; x < 440; ++x) {
      const Rgb c = paused.At(x, y);
      if (c.r > 230 && c.g > 230 && c.b > 230) ++white;
    }
  EXPECT_GT(white, 300) << "PAUSED is written on the panel";
}

// Counts pixels of the accent gold (coins, titles, the countdown ring) in a box, y from the top.
int Gold(const Frame& f, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgb c = f.At(x, y);
      // The upper limit on green leaves out pure yellow such as 255, 255, 0, and the limit on blue
      // leaves out white.
      if (c.r > 200 && c.g > 150 && c.g < 230 && c.b < 90) ++n;
    }
  return n;
}

TEST_F(FeedbackRender, AKillBurstsAboveTheGuardAndTheFailAndWinPanelsShowTheirGold) {
  GameObject& player = *LevelGenerator::Instance->Player;
  GameObject& guard = *LevelGenerator::Instance->AiPlayers.front();
  guard.transform().SetPosition(player.transform().position() + Vec3(-2.f, 0.f, 5.f));
  game_->StepFrame();
  // Taken after the guard has been moved, so differences from the next shot do not come from the
  // move. It is also the baseline for the gold counts further down.
  const Frame before = Shot("before-kill");
  // A guard can carry several colliders, and only those tagged as its body are handed to the
  // player's trigger handler.
  for (Collider* c : guard.GetComponents<Collider>())
    if (c->CompareTag("Aiplayer")) player.GetComponent<PlayerController>()->OnTriggerEnter(*c);
  game_->StepFrame();
  game_->StepFrame();
  const Frame kill = Shot("kill");
  ASSERT_TRUE(before.ok() && kill.ok());
  const Vec3 at = Camera::Main()->WorldToScreenPoint(guard.transform().position() + Vec3(0.f, 1.7f, 0.f));
  const int gx = static_cast<int>(at.x), gy = 960 - static_cast<int>(at.y);
  int brighter = 0;
  for (int y = gy - 60; y < gy + 30; ++y)
    for (int x = gx - 60; x < gx + 60; ++x) {
      const Rgb a = kill.At(x, y), b = before.At(x, y);
      // Red and green are summed: a pixel going from 100, 100 to 170, 160 gains 130 and counts.
      if (a.r + a.g - b.r - b.g > 120) ++brighter;
    }
  EXPECT_GT(brighter, 150) << "the burst lights up around and above the guard";

  // The panels fade in 2 s after a death and 1.5 s after the last kill; gold on them is counted against
  // the same part of the arena before (crates are gold too).
  GameController& gc = *GameController::Instance;
  gc._gameOver = true;
  gc.Level_Failed();
  // At 50 frames a second this is 2.6 s, past the 2 s delay with time left for the fade.
  for (int i = 0; i < 130; ++i) game_->StepFrame();
  const Frame fail = Shot("fail");
  ASSERT_TRUE(fail.ok());
  EXPECT_GT(Gold(fail, 150, 230, 390, 500), Gold(before, 150, 230, 390, 500) + 400) << "the countdown ring";

  // Hidden first, so that gold on the fail panel is not counted as the win title.
  gc.GameFailPanel->SetActive(false);
  gc.Level_Completed();
  // 100 frames are 2 s, past the 1.5 s delay.
  for (int i = 0; i < 100; ++i) game_->StepFrame();
  const Frame win = Shot("win");
  ASSERT_TRUE(win.ok());
  EXPECT_GT(Gold(win, 20, 300, 520, 400), Gold(before, 20, 300, 520, 400) + 300) << "the gold title";
}

}  // namespace
}  // namespace ss::test
