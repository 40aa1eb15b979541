/*
 * Runs the end of a level: a win or a loss takes effect at once, then a sequence waits and fades
 * in a panel whose choices lead back into play or to a scene load. Both scene changes go through
 * LoadSceneUnderCover, which raises the loading cover first. The saved level links the two sides:
 * it moves on at the win, so NextLevel only has to load the play scene again. Panel parts are
 * reached by child index, and the lookups yield nothing when a child is absent.
 */
#include "game/flow/GameController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/flow/GameValues.h"
#include "game/flow/PanelChildren.h"
#include "game/flow/PanelFade.h"
#include "game/flow/RateGame.h"
#include "game/level/LevelGenerator.h"
#include "game/shell/SoundManager.h"
#include "game/state/Global_Variable.h"

namespace ss {

Ref<GameController> GameController::Instance;

namespace {

// Follows the child indices in `path` down from `parent`: {0, 1} gives child 1 of child 0, and an
// empty path stays on `parent`. Returns null when the parent, a child on the way or the component
// is absent, so callers must check.
template <class T>
T* ChildComponent(GameObject* parent, std::initializer_list<size_t> path) {
  GameObject* o = parent;
  for (size_t index : path) {
    if (!o || index >= o->childCount()) return nullptr;
    o = &o->child(index);
  }
  return o ? o->GetComponent<T>() : nullptr;
}

// Does nothing when the parent is null or has too few children.
void SetChildActive(GameObject* parent, size_t index, bool active) {
  if (parent && index < parent->childCount()) parent->child(index).SetActive(active);
}

}  // namespace

void GameController::LiftCover(Ref<GameObject> cover) { StartSequence("Fad_Out", Fad_Out(std::move(cover))); }

void GameController::Awake() {
  Instance = Ref<GameController>(this);
  Time::SetTargetFrameRate(50);
}

void GameController::Start() {
  Set_Coin_Text();
  if (Level_No_Txt) Level_No_Txt->SetText("Level " + std::to_string(Global_Variable::CurrentLevel()));
  ApplyViewMode(Prefs::GetString("3D", "false") == "true");
}

void GameController::Set_Coin_Text() {
  if (coin_text) coin_text->SetText(std::to_string(Global_Variable::Total_Coins()));
}

void GameController::ClickSound() { SoundManager::Play_Click(); }

// The two flags of each pair are opposites, so one camera and one button look are on at a time.
void GameController::ApplyViewMode(bool is3D) {
  SetChildActive(MainCamera.get(), PanelChildren::kCamera2D, !is3D);
  SetChildActive(MainCamera.get(), PanelChildren::kCamera3D, is3D);
  SetChildActive(CameraModeBtn.get(), PanelChildren::kViewLook3D, is3D);
  SetChildActive(CameraModeBtn.get(), PanelChildren::kViewLook2D, !is3D);
}

// An unset "3D" key reads as "false", so the first press stores "true" and turns the 3D camera on.
void GameController::Conver_2D_3D_Mode() {
  ClickSound();
  const bool to3D = Prefs::GetString("3D", "false") == "false";
  Prefs::SetString("3D", to3D ? "true" : "false");
  ApplyViewMode(to3D);
}

Sequence GameController::Fad_In(Ref<GameObject> obj) { return FadePanelIn(std::move(obj)); }

Sequence GameController::Fad_Out(Ref<GameObject> obj) { return FadePanelOut(std::move(obj)); }

void GameController::Level_Completed() {
  if (SoundManager::Instance) SoundManager::Instance->Play_Sound(4, SoundManager::Instance->Win);
  Prefs::DeleteKey("Total_AiPlayer");
  // The label must be written before AdvanceLevel: winning level 7 shows "Level 7" and then stores
  // 8.
  if (auto* label = ChildComponent<Text>(GameCompletePanel.get(), {PanelChildren::kCompleteLevelLabel}))
    label->SetText("Level " + std::to_string(Global_Variable::CurrentLevel()));
  // Level and coins are stored before the 1.5 s wait of Level_Completed_1, so the win counts even
  // if the scene is left during it.
  Global_Variable::AdvanceLevel();
  Global_Variable::AddCoins(GameValues::kWinCoins);
  StartSequence("Level_Completed_1", Level_Completed_1());
}

Sequence GameController::Level_Completed_1() {
  co_await WaitForSeconds{1.5};
  // This is already the level after the one just won: winning level 4 stores 5, so the rate panel
  // follows levels 4, 9, 14 and so on until RateDone() holds.
  const int level = Global_Variable::CurrentLevel();
  if (level % 5 != 0 || Global_Variable::RateDone()) {
    StartSequence("Fad_In", Fad_In(GameCompletePanel));
    co_return;
  }
  StartSequence("Fad_In", Fad_In(RatePanel));
  Button* rate = ChildComponent<Button>(RatePanel.get(), {PanelChildren::kRateButton});
  Button* later = ChildComponent<Button>(RatePanel.get(), {PanelChildren::kRateLaterButton});
  if (!rate || !later) {
    Log::Warn("RatePanel needs buttons on its children " + std::to_string(PanelChildren::kRateButton) +
              " and " + std::to_string(PanelChildren::kRateLaterButton) +
              "; showing the completion panel instead");
    StartSequence("Fad_In", Fad_In(GameCompletePanel));
    co_return;
  }
  // Clearing first keeps handlers from piling up, which would run one press several times.
  rate->RemoveAllListeners();
  later->RemoveAllListeners();
  // The buttons may outlive this controller: the listeners hold it weakly.
  rate->AddListener([self = Ref<GameController>(this)] {
    if (!self) return;
    self->ClickSound();
    self->RateUs();
  });
  later->AddListener([self = Ref<GameController>(this)] {
    if (!self) return;
    self->ClickSound();
    self->StartSequence("Fad_Out", self->Fad_Out(self->RatePanel));
    self->StartSequence("Fad_In", self->Fad_In(self->GameCompletePanel));
  });
}

void GameController::RateUs() {
  ClickSound();
  StartSequence("CheckInternet_For_RateGame", CheckInternet_For_RateGame());
}

void GameController::Level_Failed() {
  if (SoundManager::Instance) SoundManager::Instance->Play_Sound(4, SoundManager::Instance->Loose);
  StartSequence("Level_Failed_1", Level_Failed_1());
}

Sequence GameController::Level_Failed_1() {
  co_await WaitForSeconds{2.0};
  StartSequence("Fad_In", Fad_In(GameFailPanel));
  // The guards are only deactivated and stay in the list, which lets Continue_1 bring the same
  // ones back.
  if (LevelGenerator::Instance)
    for (Ref<GameObject>& guard : LevelGenerator::Instance->AiPlayers)
      if (guard) guard->SetActive(false);
  Image* ring = ChildComponent<Image>(GameFailPanel.get(),
                                      {PanelChildren::kFailCountdown, PanelChildren::kCountdownRing});
  Text* number = ChildComponent<Text>(GameFailPanel.get(),
                                      {PanelChildren::kFailCountdown, PanelChildren::kCountdownNumber});
  float count = static_cast<float>(GameValues::kContinueSeconds);
  if (number) number->SetText(std::to_string(GameValues::kContinueSeconds));
  if (ring) ring->SetFillAmount(1.f);
  // The full ring and the 10 stand for half a second before the count starts to fall.
  co_await WaitForSeconds{0.5};
  for (;;) {
    if (count <= 0.f) {
      // Switched off before leaving, so that a late press cannot resume play while LoadHome waits
      // under its cover.
      if (auto* button = ChildComponent<Button>(GameFailPanel.get(), {PanelChildren::kFailContinueButton}))
        button->SetInteractable(false);
      NoThanks();
      co_return;
    }
    // Continue_1 hides the panel, and that is what ends this countdown; without the check it would
    // run on and leave for the home screen in the middle of play.
    if (!GameFailPanel || !GameFailPanel->activeSelf()) co_return;
    co_await NextFrame{};
    // Truncation shows the whole seconds left: 9.98 reads 9, and the last second reads 0. The ring
    // uses the exact value, so 5 seconds left fill half of it.
    if (number) number->SetText(std::to_string(static_cast<int>(std::trunc(count))));
    if (ring) ring->SetFillAmount(count / static_cast<float>(GameValues::kContinueSeconds));
    count -= Time::deltaTime();
  }
}

void GameController::Continue() {
  ClickSound();
  Continue_1();
}

// Resumes in the same scene without a rebuild. Guards whose reference has become null are passed
// over.
void GameController::Continue_1() {
  if (GameFailPanel) GameFailPanel->SetActive(false);
  _gameOver = false;
  LevelGenerator* generator = LevelGenerator::Instance.get();
  if (!generator) return;
  for (Ref<GameObject>& guard : generator->AiPlayers)
    if (guard) guard->SetActive(true);
  if (generator->Player) generator->Player->SetActive(true);
}

void GameController::NoThanks() {
  ClickSound();
  StartSequence("LoadHome", LoadHome());
}

Sequence GameController::LoadHome() { return LoadSceneUnderCover("HomeScene"); }

void GameController::NextLevel() {
  ClickSound();
  StartSequence("NextLevel_1", NextLevel_1());
}

Sequence GameController::NextLevel_1() { return LoadSceneUnderCover("PlayScene"); }

// `scene` is taken by value because the sequence goes on after its caller has returned; a
// reference to the caller's temporary string would dangle after the wait.
Sequence GameController::LoadSceneUnderCover(std::string scene) {
  if (LevelGenerator::Instance && LevelGenerator::Instance->SceneLoadingPanel) {
    GameObject& cover = *LevelGenerator::Instance->SceneLoadingPanel;
    cover.SetActive(true);
    // A fade-out leaves a panel at opacity 0, so activating the cover alone could leave it
    // invisible.
    SetPanelAlpha(cover, 1.f);
  }
  co_await WaitForSeconds{0.2};
  SceneManager::LoadSceneAsync(scene);
}

}  // namespace ss
