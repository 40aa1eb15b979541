/*
 * Handles the home menu's buttons and the back key, and shows the saved level and balance. A
 * button handler clicks first and then starts a named sequence on this component; the names let
 * later calls find or stop a running fade. Close_Panel instead runs the fade-out on the panel's
 * own controller, which is why Close_TopPanel asks that controller whether a close is under way.
 */
#include "game/home/HomeController.h"

#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/flow/PanelFade.h"
#include "game/flow/RateGame.h"
#include "game/home/SettingController.h"
#include "game/home/SkinController.h"
#include "game/shell/SoundManager.h"
#include "game/state/Global_Variable.h"

namespace ss {

Ref<HomeController> HomeController::Instance;

namespace {
constexpr double kLoadDelay = 0.25;  // seconds between the play press and the start of the load
}  // namespace

void HomeController::Awake() {
  Instance = Ref<HomeController>(this);
  Time::SetTargetFrameRate(50);
}

void HomeController::Start() {
  Set_Coin_Text();
  if (Level_No_Txt) Level_No_Txt->SetText("Level No " + std::to_string(Global_Variable::CurrentLevel()));
}

void HomeController::Update() {
  if (Input::GetBackDown()) Close_TopPanel();
}

namespace {
bool IsOpen(const Ref<GameObject>& panel) { return panel && panel->activeSelf(); }
}  // namespace

void HomeController::Close_TopPanel() {
  // An open bonus panel ends the call in every case, so one press cannot reach a panel beneath it.
  // The "Close_Reward" test keeps repeated presses from starting a second fade.
  if (Reward && IsOpen(Reward->RewardPanel)) {
    // Hiding the panel mid-claim would cut the coin flight that refreshes the balance.
    if (Reward->_Claimed || RunningSequences("Close_Reward") > 0) return;
    ClickSound();
    StartSequence("Close_Reward", Fad_Out(Reward->RewardPanel));
    return;
  }
  if (IsOpen(SkinPanel)) {
    if (auto* shop = SkinPanel->GetComponent<SkinController>();
        shop && shop->RunningSequences("Fad_Out") == 0)
      shop->Close_SkinPanel();
    // Returns even when the shop is already fading: with shop and settings both open, a second
    // press during the fade leaves the settings alone.
    return;
  }
  if (IsOpen(SettingPanel)) {
    if (auto* settings = SettingPanel->GetComponent<SettingController>();
        settings && settings->RunningSequences("Fad_Out") == 0)
      settings->Close_SettingPanel();
  }
}

void HomeController::Set_Coin_Text() {
  for (Ref<Text>& label : Coin_Text)
    if (label) label->SetText(std::to_string(Global_Variable::Total_Coins()));
}

void HomeController::ClickSound() { SoundManager::Play_Click(); }

void HomeController::StartGame() {
  ClickSound();
  // The cover goes up before the sequence starts, so it already hides the menu during the 0.25 s
  // wait.
  if (SceneLoadingPanel) {
    SceneLoadingPanel->SetActive(true);
    SetPanelAlpha(*SceneLoadingPanel, 1.f);
  }
  StartSequence("LoadScene", LoadScene());
}

Sequence HomeController::LoadScene() {
  co_await WaitForSeconds{kLoadDelay};
  SceneManager::LoadSceneAsync("PlayScene");
}

void HomeController::Open_SettingPanel() {
  ClickSound();
  StartSequence("Fad_In", Fad_In(SettingPanel));
}

void HomeController::Open_SkinPanel() {
  ClickSound();
  StartSequence("Fad_In", Fad_In(SkinPanel));
}

void HomeController::RateUs() {
  ClickSound();
  StartSequence("CheckInternet_For_RateGame", CheckInternet_For_RateGame());
}

void HomeController::Close_Panel(Component& runner, Ref<GameObject> panel) {
  // A fade-in still running would pull the opacity back up under the fade-out.
  StopSequence("Fad_In");
  runner.StartSequence("Fad_Out", Fad_Out(std::move(panel)));
}

Sequence HomeController::Fad_In(Ref<GameObject> obj) { return FadePanelIn(std::move(obj)); }

Sequence HomeController::Fad_Out(Ref<GameObject> obj) { return FadePanelOut(std::move(obj)); }

}  // namespace ss
