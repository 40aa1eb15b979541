#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace ss {

class SoundManager;

/// The settings panel: the music, sound and vibration switches over the saved keys "Music", "Sound"
/// and "Vibration" (1 on, anything else off; default 1), the rate button and the close button. Each
/// switch object shows its on look or its off look (HomePanelChildren).
class SettingController : public Component {
 public:
  Ref<GameObject> Music;
  Ref<GameObject> Sound;
  Ref<GameObject> Vibration;
  Ref<SoundManager> soundmanager;  // found in the scene at start

  /// Switches the music; stops or starts slot 0 as the scene set it up.
  void Music_On_Off();
  /// Switches sound effects; the click is heard only when they come on.
  void Sound_On_Off();
  /// Switches vibration; coming on, the device vibrates once.
  void Vibration_On_Off();
  /// Click, then the home screen's rate flow.
  void RateUs();
  /// Click, then the panel fades out (the fade runs on this controller).
  void Close_SettingPanel();

  /// Finds the sound manager and shows each switch's saved state.
  void Start() override;

 private:
  void ClickSound();
};

}  // namespace ss
