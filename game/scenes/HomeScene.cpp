/*
 * Fills the home scene with its camera, sounds, title, saved progress, play button and reward
 * panel. The level and coin labels are written from Global_Variable while the scene is being
 * built. Pressing PLAY is the way from here to PlayScene.
 */
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/flow/Global_Variable.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/RewardPanel.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/SoundKit.h"
#include "game/shell/SoundManager.h"

namespace ss {

void BuildHomeScene(Scene& scene) {
  scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  GameObject& cam = scene.CreateObject("MainCamera");
  cam.SetReported(true);
  cam.AddComponent<Camera>().clearColor = {0.10f, 0.11f, 0.16f, 1.f};
  AddSoundManager(scene.CreateObject("SoundManager"));

  GameObject& canvas = kit::MakeCanvas(scene, "Canvas", 0);
  GameObject& title = kit::UiObject(canvas, "Title", {0.5f, 0.72f}, {0.5f, 0.72f}, {0, 0}, {1000, 200});
  kit::AddText(title, "SHADOWSTEP", 130, kit::colors::kAccent, true);
  // Anchored by fractions of the canvas, so the label stays 55% of the way up on screens of other
  // heights.
  GameObject& level = kit::UiObject(canvas, "LevelText", {0.5f, 0.55f}, {0.5f, 0.55f}, {0, 0}, {800, 120});
  level.SetReported(true);
  kit::AddText(level, "Level " + std::to_string(Global_Variable::CurrentLevel()), 80);
  GameObject& coins = kit::UiObject(canvas, "CoinText", {1, 1}, {1, 1}, {-180, -90}, {300, 100});
  kit::AddText(coins, std::to_string(Global_Variable::Total_Coins()), 64, kit::colors::kAccent, true);
  kit::MakeButton(canvas, "PlayButton", "PLAY", {0.5f, 0.35f}, {0, 0}, {520, 170}, kit::colors::kButton, [] {
    // The click is skipped when no sound manager exists; the scene change below still happens.
    if (SoundManager::Instance) SoundManager::Instance->Play_Sound(1, SoundManager::Instance->Btn_Click);
    SceneManager::LoadSceneAsync("PlayScene");
  }).SetReported(true);
  BuildRewardPanel(scene);
}

}  // namespace ss
