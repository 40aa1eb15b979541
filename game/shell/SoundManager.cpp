/*
 * Plays clips on the audio sources of the manager's own object, where a source's position in the
 * list is its slot number. Awake publishes the instance and Start collects the sources, so until
 * Start has run no slot can play. The settings are read on each call: a switch takes effect at the
 * next sound and does not stop one already playing.
 */
#include "game/shell/SoundManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/state/Global_Variable.h"

namespace ss {

Ref<SoundManager> SoundManager::Instance;

void SoundManager::Awake() { Instance = Ref<SoundManager>(this); }

void SoundManager::Start() {
  for (AudioSource* source : gameObject().GetComponents<AudioSource>()) Audio_Sources.emplace_back(source);
  // Elsewhere music waits, as the scene set slot 0 up, for the settings panel's switch to start it.
  if (gameObject().scene().name() == "PlayScene") Play_Music();
}

void SoundManager::Play_Sound(int i, const std::shared_ptr<const AudioClip>& clip) {
  if (!Global_Variable::SettingOn(Setting::Sound)) return;
  if (i < 0 || i >= static_cast<int>(Audio_Sources.size()) || !Audio_Sources[i]) {
    Log::Warn("SoundManager: no audio source in slot " + std::to_string(i) +
              "; the sound manager's object needs five audio sources");
    return;
  }
  AudioSource& slot = *Audio_Sources[i];
  slot.clip = clip;
  // The footstep is recognised by being the same clip object, not by slot; rewriting the flag each
  // time ends the looping when another clip takes the slot.
  slot.loop = clip && clip == FootStep;
  slot.Play();
}

void SoundManager::Play_Music() {
  if (!Global_Variable::SettingOn(Setting::Music) || !Background || Audio_Sources.empty() ||
      !Audio_Sources[MusicSlot])
    return;
  AudioSource& slot = *Audio_Sources[MusicSlot];
  slot.SetVolume(0.5f);
  slot.clip = Background;
  slot.loop = true;
  slot.Play();
}

void SoundManager::Play_Click() {
  if (SoundManager* sound = Instance.get()) sound->Play_Sound(ClickSlot, sound->Btn_Click);
}

void SoundManager::Play_Vibrate() {
  if (Global_Variable::SettingOn(Setting::Vibration)) AudioSystem::Backend().Vibrate(400);
}

}  // namespace ss
