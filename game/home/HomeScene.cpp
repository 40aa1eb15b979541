/*
 * Assembles the home scene in code: a lit stage with the skins' figures, the menu music, the menu
 * canvas, the hidden panels over it and the loading cover. The controller is created before the
 * interface because the buttons bind to it and the builders fill in its fields. The reward panel
 * comes after the menu because it looks up the top bar and its coin icon by path. The canvases
 * made here and there stack by number: menu 0, panels 10, reward 20.
 */
#include "game/home/HomeScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/HouseAdPanel.h"
#include "game/home/HomeController.h"
#include "game/home/HomePanels.h"
#include "game/home/RewardPanel.h"
#include "game/home/SkinShowcase.h"
#include "game/player/CoinBurst.h"
#include "game/player/Skins.h"
#include "game/shell/SceneKit.h"
#include "game/shell/SoundKit.h"
#include "game/shell/SoundManager.h"

namespace ss {
namespace {

using kit::AddImage;
using kit::AddText;
using kit::Call;
using kit::UiFill;
using kit::UiObject;
namespace colors = kit::colors;

constexpr float kMenuMusicVolume = 0.5f;

void BuildWorld(Scene& scene) {
  GameObject& cam = scene.CreateObject("MainCamera");
  cam.SetReported(true);
  cam.transform().SetPosition({0.f, 1.9f, -9.f});
  cam.transform().SetRotation(Euler(6.f, 0.f, 0.f));
  Camera& camera = cam.AddComponent<Camera>();
  camera.clearColor = {0.07f, 0.08f, 0.13f, 1.f};
  camera.fieldOfView = 36.f;
  GameObject& sun = scene.CreateObject("Sun");
  sun.transform().SetRotation(LookRotation({0.4f, -1.f, 0.6f}));
  sun.AddComponent<Light>();

  GameObject& stage = scene.CreateObject("Stage");
  kit::Visual(stage, "Floor", kit::UnitCylinder(), {0.f, -0.05f, 0.f}, {2.4f, 0.1f, 2.4f},
              kit::Plain({0.16f, 0.18f, 0.26f, 1.f}));
  // As thick as the floor but 0.02 lower and 0.2 wider, so the rim shows as a coloured ring around
  // it and the two top faces do not coincide.
  kit::Visual(stage, "Rim", kit::UnitCylinder(), {0.f, -0.07f, 0.f}, {2.6f, 0.1f, 2.6f},
              kit::Plain(colors::kAccent));
  GameObject& turntable = scene.CreateObject("Showcase", &stage);
  turntable.transform().SetLocalRotation(Euler(0.f, 200.f, 0.f));
  SkinShowcase& showcase = turntable.AddComponent<SkinShowcase>();
  // Figures is filled in the order of Skins(), so index n in one is index n in the other. Each
  // figure hangs under the turntable and inherits its 200 degree turn.
  for (const Skin& skin : Skins()) {
    GameObject& holder = scene.CreateObject("Skin_" + skin.name, &turntable);
    BuildFigure(holder, skin.look);
    showcase.Figures.emplace_back(holder);
  }
}

// Slot 0 carries the menu music as the scene sets it up; the switch in the settings replays it as is.
void BuildSound(Scene& scene) {
  SoundManager& sound = AddSoundManager(scene.CreateObject("SoundManager"));
  AudioSource* music = sound.gameObject().GetComponent<AudioSource>();
  music->clip = sound.Background;
  music->loop = true;
  music->SetVolume(kMenuMusicVolume);
}

void BuildMenu(GameObject& canvas, HomeController& home) {
  // The reward panel finds this bar and its counter by the names "TopBar" and "Coins"; renaming
  // either loses the coin burst. It also copies the bar's rectangle for its shade: at a height of
  // 220 the shade below becomes 220 shorter.
  GameObject& bar = UiObject(canvas, "TopBar", {0, 1}, {1, 1}, {0, -110}, {0, 220});
  kit::MakeButton(bar, "Open_SettingPanel", "\u2699", {0, 0.5f}, {120, 0}, {130, 130},
                  {0.2f, 0.22f, 0.3f, 1.f}, Call(home, &HomeController::Open_SettingPanel));
  CoinCounter coins = MakeCoinCounter(bar, "Coins", {1, 0.5f}, {-300, 0}, {490, 110});
  home.Coin_Text.emplace_back(coins.label);

  AddText(UiObject(canvas, "Title", {0.5f, 0.86f}, {0.5f, 0.86f}, {0, 0}, {1040, 200}), "SHADOWSTEP", 118,
          colors::kAccent, true);
  AddText(UiObject(canvas, "Tagline", {0.5f, 0.86f}, {0.5f, 0.86f}, {0, -115}, {1000, 70}),
          "sneak  \u2022  strike  \u2022  vanish", 46, {0.7f, 0.74f, 0.85f, 1.f});
  GameObject& level = UiObject(canvas, "Level_No_Txt", {0.5f, 0.74f}, {0.5f, 0.74f}, {0, 0}, {700, 110});
  AddImage(level, {0.f, 0.f, 0.f, 0.4f}, "rounded").SetRaycastTarget(false);
  // A placeholder text: HomeController::Start writes the saved level over it.
  home.Level_No_Txt = Ref<Text>(AddText(level, "Level No 1", 64, colors::kText, true));

  kit::MakeButton(canvas, "StartGame", "PLAY", {0.5f, 0.255f}, {0, 0}, {600, 190}, colors::kButton,
                  Call(home, &HomeController::StartGame))
      .SetReported(true);
  // This button and the next share a row: centres at -160 and 160 with a width of 290 leave a gap
  // of 30 between them.
  kit::MakeButton(canvas, "Open_SkinPanel", "SKINS", {0.5f, 0.15f}, {-160, 0}, {290, 140},
                  {0.55f, 0.3f, 0.85f, 1.f}, Call(home, &HomeController::Open_SkinPanel));
  kit::MakeButton(canvas, "RateUs", "RATE", {0.5f, 0.15f}, {160, 0}, {290, 140}, {0.95f, 0.55f, 0.15f, 1.f},
                  Call(home, &HomeController::RateUs));
}

GameObject& BuildCover(Scene& scene) {
  GameObject& cover = kit::MakeLoadingCover(scene);
  AddText(UiObject(cover, "Loading", {0.5f, 0.45f}, {0.5f, 0.45f}, {0, 0}, {800, 90}), "Loading...", 56);
  // Stays hidden until HomeController::StartGame shows it.
  cover.SetActive(false);
  return cover;
}

}  // namespace

void BuildHomeScene(Scene& scene) {
  scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  BuildWorld(scene);
  BuildSound(scene);
  HomeController& home = scene.CreateObject("HomeController").AddComponent<HomeController>();
  GameObject& canvas = kit::MakeCanvas(scene, "Canvas", 0);
  BuildMenu(canvas, home);
  AddHouseAdPanel(canvas);
  GameObject& panels = kit::MakeCanvas(scene, "PanelCanvas", 10);
  // The shop is added after the settings and so lies above them on the same canvas, which matches
  // the order in which the back key closes them.
  BuildSettingPanel(panels, home);
  BuildSkinPanel(panels, home);
  home.SceneLoadingPanel = Ref<GameObject>(BuildCover(scene));
  home.Reward = Ref<DailyReward>(BuildRewardPanel(scene));
}

}  // namespace ss
