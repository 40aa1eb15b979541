#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Text.h"
#include "game/flow/CoinTextOwner.h"
#include "game/home/DailyReward.h"

namespace ss {

/// The home screen's controller: shows the level and the balance, starts play, opens the settings panel
/// and the skin shop with a fade, runs the rate flow, and is the service through which those panels
/// close themselves and the coin flights refresh the balance.
class HomeController : public Component, public CoinTextOwner {
 public:
  /// The loaded home scene's controller (the last one created).
  static Ref<HomeController> Instance;

  Ref<Text> Level_No_Txt;             // "Level No " and the saved level
  Ref<GameObject> SettingPanel;       // hidden until opened
  Ref<GameObject> SkinPanel;          // hidden until opened
  Ref<GameObject> SceneLoadingPanel;  // shown while "PlayScene" loads
  std::vector<Ref<Text>> Coin_Text;   // every label that shows the balance
  Ref<DailyReward> Reward;            // the daily bonus, whose panel lies above the others

  /// The play button: click, the loading cover, then "PlayScene" 0.25 s later.
  void StartGame();
  /// The settings button: click, then the settings panel fades in.
  void Open_SettingPanel();
  /// The shop button: click, then the skin shop fades in.
  void Open_SkinPanel();
  /// The rate button: click, then the connectivity probe and the store page.
  void RateUs();
  /// Writes the balance into every label of Coin_Text, in list order.
  void Set_Coin_Text() override;
  /// The back key: closes the open panel on top (bonus, shop, then settings) as its close button
  /// would, with the click and the fade-out. A bonus whose coins are flying, or a panel already
  /// fading out, stays as it is.
  void Close_TopPanel();
  /// Shows `obj` and fades it in over about 0.2 s.
  Sequence Fad_In(Ref<GameObject> obj);
  /// Fades `obj` out over about 0.2 s, then hides it; the caller starts it on its own component.
  Sequence Fad_Out(Ref<GameObject> obj);
  /// A panel's close: stops a fade-in still running, then fades `panel` out as "Fad_Out" on `runner`
  /// (the panel's own controller).
  void Close_Panel(Component& runner, Ref<GameObject> panel);

  void Awake() override;
  void Start() override;
  /// Every frame: the back key closes the open panel.
  void Update() override;

 private:
  Sequence LoadScene();
  void ClickSound();
};

}  // namespace ss
