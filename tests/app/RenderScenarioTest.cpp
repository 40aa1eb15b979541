// Real frames of the play scene drawn offscreen: what a player sees on screen.
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/WallClock.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiRect.h"
#include "game/flow/GameController.h"
#include "game/home/HomeController.h"
#include "game/level/LevelGenerator.h"
#include "game/scenes/GameScenes.h"

namespace ss::test {
namespace {

struct Rgb {
  int r, g, b;
};

class Screenshot {
 public:
  explicit Screenshot(const std::string& path) {
    const SurfacePtr loaded(IMG_Load(path.c_str()));
    if (loaded) rgba_.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  }
  bool ok() const { return rgba_ != nullptr; }
  int width() const { return rgba_->w; }
  int height() const { return rgba_->h; }
  Rgb At(int x, int y) const {  // y from the top
    const auto* p = static_cast<const uint8_t*>(rgba_->pixels) + y * rgba_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }

 private:
  struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  using SurfacePtr = std::unique_ptr<SDL_Surface, FreeSurface>;
  SurfacePtr rgba_;
};

TEST(RenderScenario, GuardConesTintTheFloorAndTheHudShowsItsLabels) {
  Log::SetEcho(false);
  const auto game = StartUnattendedGame(4, RunMode::Offscreen);
  Engine& engine = *game;
  if (!engine.ok()) GTEST_SKIP() << "no OpenGL context can be made on this machine";
  Prefs::SetInt("CurrentLevel", 12);
  Prefs::SetString("3D", "true");
  ASSERT_TRUE(engine.LoadScene("PlayScene"));
  for (int i = 0; i < 2000 && !GameController::Instance->_gameStart; ++i) engine.StepFrame();
  // Stand the camera rig over the first guard, so that its cone is in view.
  GameObject& rig = *GameController::Instance->MainCamera;
  const Vec3 guard = LevelGenerator::Instance->AiPlayers.front()->transform().position();
  rig.transform().SetPosition({guard.x, 0.f, guard.z - 4.f});
  LevelGenerator::Instance->Player->SetActive(false);  // the camera no longer follows it
  engine.StepFrames(3);
  const auto dir = std::filesystem::temp_directory_path();
  const std::string withCones = (dir / "shadowstep-render-cones.png").string();
  const std::string withoutCones = (dir / "shadowstep-render-plain.png").string();
  ASSERT_TRUE(engine.SaveScreenshot(withCones));
  for (const auto& g : LevelGenerator::Instance->AiPlayers) g->child(g->childCount() - 1).SetActive(false);
  engine.StepFrames(1);
  ASSERT_TRUE(engine.SaveScreenshot(withoutCones));
  const Screenshot a(withCones), b(withoutCones);
  ASSERT_TRUE(a.ok() && b.ok());
  Log::SetEcho(true);

  int tinted = 0, white = 0;
  for (int y = 0; y < a.height(); y += 2)
    for (int x = 0; x < a.width(); x += 2) {
      const Rgb p = a.At(x, y), q = b.At(x, y);
      // The translucent warm cone raises red and green over the floor more than blue.
      if (p.r - q.r > 15 && p.r - q.r > p.b - q.b + 10) ++tinted;
      if (y < a.height() / 12 && p.r > 230 && p.g > 230 && p.b > 230) ++white;  // the HUD's label glyphs
    }
  EXPECT_GT(tinted, 500) << "the vision cone tints the floor";
  EXPECT_GT(white, 40) << "the level label is on screen";
  std::filesystem::remove(withCones);
  std::filesystem::remove(withoutCones);
}

TEST(RenderScenario, EveryShopItemShowsItsOwnSkinsFigure) {
  Log::SetEcho(false);
  const auto game = StartUnattendedGame(4, RunMode::Offscreen);
  Engine& engine = *game;
  if (!engine.ok()) GTEST_SKIP() << "no OpenGL context can be made on this machine";
  Prefs::SetString("LastTime", WallClock::FormatLocal(WallClock::Now()));  // no bonus panel over the shop
  ASSERT_TRUE(engine.LoadScene("HomeScene"));
  engine.StepFrames(2);
  HomeController::Instance->Open_SkinPanel();
  engine.StepFrames(15);
  const std::string path = (std::filesystem::temp_directory_path() / "shadowstep-render-shop.png").string();
  ASSERT_TRUE(engine.SaveScreenshot(path));
  const Screenshot shot(path);
  ASSERT_TRUE(shot.ok());
  Log::SetEcho(true);
  // Pixels of a picture that are clearly of the given hue: skin 1 wears green, skin 2 red, skin 0 black.
  auto count = [&](int item, auto hue) {
    const Rect r = SceneManager::Active()
                       .FindIncludingInactive("Items/" + std::to_string(item) + "/Picture")
                       ->GetComponent<UiRect>()
                       ->ScreenRect();
    int n = 0;  // the middle half across, clear of the in-use mark in the item's corner
    const int left = static_cast<int>(r.min.x + r.size().x / 4),
              right = static_cast<int>(r.max.x - r.size().x / 4);
    for (int y = shot.height() - static_cast<int>(r.max.y); y < shot.height() - static_cast<int>(r.min.y);
         ++y)
      for (int x = left; x < right; ++x) n += hue(shot.At(x, y));
    return n;
  };
  auto green = [](Rgb p) { return p.g > p.r + 25 && p.g > p.b + 25; };
  auto red = [](Rgb p) { return p.r > p.g + 40 && p.r > p.b + 40; };
  EXPECT_GT(count(1, green), 100) << "skin 1's shirt";
  EXPECT_LT(count(0, green), 10);
  EXPECT_GT(count(2, red), 100) << "skin 2's shirt";
  EXPECT_LT(count(1, red), count(2, red) / 4);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace ss::test
