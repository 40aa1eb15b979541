/*
 * Equips a game object for sound: five audio sources are added, then the manager, whose clip
 * fields are filled from one set made on first use and shared by later calls.
 */
#include "game/shell/SoundKit.h"

#include "engine/audio/ClipSynth.h"
#include "game/shell/SoundManager.h"

namespace ss {
namespace {

struct Clips {
  std::shared_ptr<const AudioClip> music = ClipSynth::MusicLoop(), click = ClipSynth::Click(),
                                   step = ClipSynth::FootStep(), die = ClipSynth::GuardDeath(),
                                   shot = ClipSynth::Gunshot(), coin = ClipSynth::CoinChime(),
                                   coins = ClipSynth::Coins(), loss = ClipSynth::LossJingle(),
                                   win = ClipSynth::WinJingle();
};

const Clips& GameClips() {
  static const Clips clips;
  return clips;
}

}  // namespace

SoundManager& AddSoundManager(GameObject& o) {
  // SoundManager::Start collects the sources already on the object, so they go on here; five cover
  // slots 0 to 4.
  for (int slot = 0; slot < 5; ++slot) o.AddComponent<AudioSource>();
  SoundManager& m = o.AddComponent<SoundManager>();
  const Clips& c = GameClips();
  m.Background = c.music;
  m.Btn_Click = c.click;
  m.FootStep = c.step;
  m.Die = c.die;
  m.BulletFire = c.shot;
  m.Coin = c.coin;
  m.Coins = c.coins;
  m.Loose = c.loss;
  m.Win = c.win;
  return m;
}

}  // namespace ss
