/*
 * Turns taps on the settings switches into saved values, matching looks and sound or vibration.
 * Start paints the three switches from the saved state; after that a switch handler goes through
 * Flip, which saves the opposite value first and then updates the look. The handlers differ in
 * whether the click comes before the flip or depends on its result, so that order is part of the
 * behaviour.
 */
#include "game/home/SettingController.h"

#include "engine/core/Scene.h"
#include "game/home/HomeController.h"
#include "game/home/HomePanelChildren.h"
#include "game/shell/SoundManager.h"
#include "game/state/Global_Variable.h"

namespace ss {
namespace {

using Looks = HomePanelChildren;

// Only the off look's index is tested, so the on look must sit at a lower index for both child
// lookups to be valid.
bool HasLooks(const GameObject* toggle) { return toggle && toggle->childCount() > Looks::kSwitchOff; }

void ShowLook(GameObject* toggle, bool on) {
  if (!HasLooks(toggle)) return;
  toggle->child(Looks::kSwitchOn).SetActive(on);
  toggle->child(Looks::kSwitchOff).SetActive(!on);
}

// Flips `setting` and shows the new look; returns whether it is now on.
bool Flip(Setting setting, GameObject* toggle) {
  const bool on = !Global_Variable::SettingOn(setting);
  Global_Variable::SettingOn(setting, on);
  ShowLook(toggle, on);
  return on;
}

}  // namespace

void SettingController::Start() {
  soundmanager = Ref<SoundManager>(gameObject().scene().FindObjectOfType<SoundManager>(true));
  for (auto [toggle, setting] :
       {std::pair{Music.get(), Setting::Music}, std::pair{Sound.get(), Setting::Sound},
        std::pair{Vibration.get(), Setting::Vibration}}) {
    if (HasLooks(toggle)) {
      toggle->child(Looks::kSwitchOn).SetActive(false);
      toggle->child(Looks::kSwitchOff).SetActive(false);
    }
    ShowLook(toggle, Global_Variable::SettingOn(setting));
  }
}

void SettingController::ClickSound() { SoundManager::Play_Click(); }

void SettingController::Music_On_Off() {
  ClickSound();
  const bool on = Flip(Setting::Music, Music.get());
  AudioSource* slot =
      soundmanager && !soundmanager->Audio_Sources.empty() ? soundmanager->Audio_Sources[0].get() : nullptr;
  // By now the setting is saved and the look changed, so a missing slot costs only the immediate
  // start or stop.
  if (!slot) return;
  if (on)
    slot->Play();
  else
    slot->Stop();
}

void SettingController::Sound_On_Off() {
  // Unlike in the other handlers, the flip comes first and its result gates the click, so
  // switching sound off requests none.
  if (Flip(Setting::Sound, Sound.get())) ClickSound();
}

void SettingController::Vibration_On_Off() {
  ClickSound();
  if (Flip(Setting::Vibration, Vibration.get()) && soundmanager) soundmanager->Play_Vibrate();
}

void SettingController::RateUs() {
  ClickSound();
  if (HomeController::Instance) HomeController::Instance->RateUs();
}

void SettingController::Close_SettingPanel() {
  ClickSound();
  if (HomeController* home = HomeController::Instance.get()) home->Close_Panel(*this, home->SettingPanel);
}

}  // namespace ss
