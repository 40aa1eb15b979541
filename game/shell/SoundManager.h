#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ss {

/// Plays the game's music and effects on numbered slots (0 music, 1 clicks, 2 gunfire and coins,
/// 3 deaths and single coins, 4 win and loss) and vibrates, each gated by the saved settings.
class SoundManager : public Component {
 public:
  /// The fixed slot of each kind of sound.
  enum Slot : int {
    MusicSlot = 0,  ///< the background music
    ClickSlot = 1,  ///< button clicks
    ShotSlot = 2,   ///< gunfire and granted coins
    DeathSlot = 3,  ///< guard deaths and single arriving coins
    EndSlot = 4,    ///< the win and loss jingles
  };

  /// The scene's manager: the last one created.
  static Ref<SoundManager> Instance;

  std::shared_ptr<const AudioClip> Background;
  std::shared_ptr<const AudioClip> Btn_Click;
  std::shared_ptr<const AudioClip> FootStep;
  std::shared_ptr<const AudioClip> Die;
  std::shared_ptr<const AudioClip> BulletFire;
  std::shared_ptr<const AudioClip> Coin;
  std::shared_ptr<const AudioClip> Coins;
  std::shared_ptr<const AudioClip> Loose;
  std::shared_ptr<const AudioClip> Win;
  /// The slots: every audio source on this object, in their order on it.
  std::vector<Ref<AudioSource>> Audio_Sources;

  /// Plays `clip` on slot `i` if "Sound" is 1; only the footstep loops.
  void Play_Sound(int i, const std::shared_ptr<const AudioClip>& clip);
  /// Starts the looping background music on slot 0 at half volume if "Music" is 1.
  void Play_Music();
  /// Vibrates once if "Vibration" is 1.
  void Play_Vibrate();
  /// The click every button handler begins with, on the scene's manager; nothing when there is none.
  static void Play_Click();

  void Awake() override;
  void Start() override;
};

}  // namespace ss
