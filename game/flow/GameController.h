#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Text.h"
#include "game/flow/CoinTextOwner.h"
#include "game/level/LevelOpener.h"
#include "game/state/Global_Variable.h"

namespace ss {

/// The play scene's controller: the play flags, the win and loss flows with their panels, the
/// continue countdown, the panel fades, the 2D / 3D view switch and the scene changes out of play.
class GameController : public Component, public CoinTextOwner, public LevelOpener {
 public:
  /// The scene's controller.
  static Ref<GameController> Instance;
  /// Levels 1 .. totalTutorialLevel are tutorial levels.
  static constexpr int totalTutorialLevel = Global_Variable::totalTutorialLevel;

  Ref<GameObject> MainCamera;         // camera rig: child 0 the 2D camera, child 1 the 3D camera
  Ref<Text> Level_No_Txt;             // "Level " and the level number
  Ref<Text> Remaining_Aiplayer_Txt;   // guards left, written by the player controllers
  Ref<Text> coin_text;                // the coin balance
  Ref<GameObject> CameraModeBtn;      // child 0: the 3D look, child 1: the 2D look
  Ref<GameObject> GameCompletePanel;  // child 2: the completed level's label; child 5: the coin burst
  Ref<GameObject> GameFailPanel;  // child 0: ring (child 0) and number (child 1); child 2: continue button
  Ref<GameObject> RatePanel;      // children 3 and 4: rate and later buttons
  Ref<GameObject> TutorialPanel;  // tutorial hint
  Ref<GameObject> RedSpot;        // tutorial tap marker
  bool _gameStart = false;        // the level is built; play may begin
  bool _gameOver = false;         // the level has been won or lost

  /// Shows the coin balance.
  void Set_Coin_Text() override;
  /// Fades `obj` in over about 0.2 s (activating it first).
  Sequence Fad_In(Ref<GameObject> obj);
  /// Fades `obj` out over about 0.2 s, then deactivates it.
  Sequence Fad_Out(Ref<GameObject> obj);
  /// The last guard died: saves the next level and the coins, then shows the rate or completion panel.
  void Level_Completed();
  /// The player died: starts the continue countdown.
  void Level_Failed();
  /// The rate button: probes the connection, then opens the store page.
  void RateUs();
  /// The continue button: back to play in place.
  void Continue();
  /// The decline button (and the end of the countdown): back to the home screen.
  void NoThanks();
  /// The next-level button: builds the level now saved.
  void NextLevel();
  /// The view-mode button: switches between the 2D and the 3D camera and saves the choice.
  void Conver_2D_3D_Mode();

  /// The level is built: fades its loading cover out.
  void LiftCover(Ref<GameObject> cover) override;
  /// The cover has been lifting for 0.2 s: play begins.
  void OpenPlay() override { _gameStart = true; }
  void Awake() override;
  void Start() override;

 private:
  Sequence Level_Completed_1();
  Sequence Level_Failed_1();
  Sequence NextLevel_1();
  Sequence LoadHome();
  Sequence LoadSceneUnderCover(std::string scene);
  void Continue_1();
  void ApplyViewMode(bool is3D);
  void ClickSound();
};

}  // namespace ss
