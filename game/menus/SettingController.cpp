/*
 * Keeps three saved switches and their on and off looks in step. Start shows the saved values, and
 * each handler goes through Flip, which saves the new value and updates the look before the
 * handler acts on the result. Sounds go through the manager found in Start; without one the
 * switches still save and redraw.
 */
#include "game/menus/SettingController.h"

#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "game/menus/HomeController.h"
#include "game/shell/SoundManager.h"

namespace ss {
namespace {

// A key not yet saved reads as 1, so a switch starts out on.
bool IsOn(const char* key) { return Prefs::GetInt(key, 1) == 1; }

// Child 0 is the on look, child 1 the off look.
void ShowLook(GameObject* toggle, bool on) {
  // A switch that is unassigned or has fewer than two children is left alone, though Flip still
  // saves its value.
  if (!toggle || toggle->childCount() < 2) return;
  toggle->child(0).SetActive(on);
  toggle->child(1).SetActive(!on);
}

// Flips `key` and shows the new look; returns whether it is now on.
bool Flip(const char* key, GameObject* toggle) {
  const bool on = !IsOn(key);
  Prefs::SetInt(key, on ? 1 : 0);
  ShowLook(toggle, on);
  return on;
}

}  // namespace

void SettingController::Start() {
  soundmanager = Ref<SoundManager>(gameObject().scene().FindObjectOfType<SoundManager>(true));
  for (auto [toggle, key] : {std::pair{Music.get(), "Music"}, std::pair{Sound.get(), "Sound"},
                             std::pair{Vibration.get(), "Vibration"}}) {
    if (toggle && toggle->childCount() >= 2) {
      toggle->child(0).SetActive(false);
      toggle->child(1).SetActive(false);
    }
    ShowLook(toggle, IsOn(key));
  }
}

void SettingController::ClickSound() {
  if (soundmanager) soundmanager->Play_Sound(1, soundmanager->Btn_Click);
}

void SettingController::Music_On_Off() {
  ClickSound();
  const bool on = Flip("Music", Music.get());
  AudioSource* slot =
      soundmanager && !soundmanager->Audio_Sources.empty() ? soundmanager->Audio_Sources[0].get() : nullptr;
  // The setting is already saved by now, so a missing slot loses just the immediate start or stop.
  if (!slot) return;
  if (on)
    slot->Play();
  else
    slot->Stop();
}

void SettingController::Sound_On_Off() {
  if (Flip("Sound", Sound.get())) ClickSound();
}

void SettingController::Vibration_On_Off() {
  ClickSound();
  // Flip stands first in the condition because it must run even when no sound manager exists.
  if (Flip("Vibration", Vibration.get()) && soundmanager) soundmanager->Play_Vibrate();
}

void SettingController::RateUs() {
  ClickSound();
  if (HomeController::Instance) HomeController::Instance->RateUs();
}

void SettingController::Close_SettingPanel() {
  ClickSound();
  if (HomeController* home = HomeController::Instance.get())
    StartSequence("Fad_Out", home->Fad_Out(home->SettingPanel));
}

}  // namespace ss
