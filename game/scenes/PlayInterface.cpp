/*
 * Builds the play scene's user interface and hands its parts to the objects that drive them.
 * BuildPlayInterface makes a HUD canvas and a panel canvas, and the helpers fill them and store
 * Ref handles in the controller, the feedback or the pause menu. Panels are built hidden and wait
 * for their owner to show them. Button presses travel back through bound methods of GameController
 * or PauseMenu. The loading cover comes last and is returned, because the level generator needs
 * it.
 */
#include "engine/core/Scene.h"
#include "engine/ui/BannerStrip.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/GameController.h"
#include "game/flow/GameValues.h"
#include "game/flow/PanelChildren.h"
#include "game/flow/PauseMenu.h"
#include "game/flow/PlayFraming.h"
#include "game/level/LoadingProgress.h"
#include "game/player/CoinBurst.h"
#include "game/player/PlayFeedback.h"
#include "game/scenes/PlayScene.h"
#include "game/shell/SceneKit.h"
#include "game/tutorial/TutorialHintPlacement.h"

namespace ss {
namespace {

using kit::AddImage;
using kit::AddText;
using kit::At;
using kit::Call;
using kit::MakeButton;
using kit::UiFill;
using kit::UiObject;
namespace colors = kit::colors;

// Common base of the full-screen panels: it fills the canvas and carries a CanvasGroup, so the
// panel can be treated as one group.
GameObject& Panel(GameObject& canvas, const std::string& name) {
  GameObject& panel = UiFill(canvas, name);
  panel.SetReported(true);
  panel.AddComponent<CanvasGroup>();
  return panel;
}

// Returns the coin counter's icon, where the completion panel's coins land.
GameObject& BuildHud(GameObject& canvas, GameController& c) {
  constexpr float barHeight = PlayFraming::kHudBarReferenceHeight;
  // Stretched from the left to the right edge by its anchors, so the width of 0 means no extra
  // beyond the canvas. The offset of minus half the height puts the bar's upper edge on the top of
  // the screen.
  GameObject& bar = UiObject(canvas, "TopBar", {0, 1}, {1, 1}, {0, -barHeight / 2}, {0, barHeight});
  // The bar is only a backdrop; as a raycast target it would swallow presses meant for the play
  // behind it.
  AddImage(bar, {0.f, 0.f, 0.f, 0.35f}).SetRaycastTarget(false);
  GameObject& level = UiObject(bar, "LevelText", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 120});
  // The texts here are placeholders that show until the controller writes real values through
  // these references.
  c.Level_No_Txt = Ref<Text>(AddText(level, "Level 1", 64, colors::kText, true));
  GameObject& guards = UiObject(bar, "GuardsText", {0, 0.5f}, {0, 0.5f}, {190, 0}, {320, 110});
  c.Remaining_Aiplayer_Txt = Ref<Text>(AddText(guards, "0 / 0", 56, colors::kDanger, true));
  CoinCounter coins = MakeCoinCounter(bar, "Coins", {1, 0.5f}, {-200, 0}, {300, 100});
  c.coin_text = Ref<Text>(coins.label);

  // Both looks are children of the one button, so the press is handled once whichever of them is
  // showing.
  GameObject& view = MakeButton(canvas, "CameraModeBtn", "", {1, 1}, {-110, -270}, {160, 120},
                                {0.1f, 0.1f, 0.14f, 0.8f}, Call(c, &GameController::Conver_2D_3D_Mode));
  view.SetReported(true);
  // Seen in 3D: press for 2D, and the other way round.
  AddText(At(PanelChildren::kViewLook3D, UiFill(view, "Show3D")), "2D", 50, colors::kText, true);
  AddText(At(PanelChildren::kViewLook2D, UiFill(view, "Show2D")), "3D", 50, colors::kText, true);
  c.CameraModeBtn = Ref<GameObject>(view);
  return coins.icon;
}

// Child order matters in this panel: At ties objects to the PanelChildren indices, so a child
// inserted before them would shift their places. The coin burst is added after the indexed ones.
// The HUD's coin icon must exist already, because the burst needs it as its target.
void BuildCompletePanel(GameObject& canvas, GameController& c, GameObject& coinIcon) {
  GameObject& p = Panel(canvas, "GameCompletePanel");
  AddImage(UiFill(p, "Shade"), {0, 0, 0, 0.6f});
  AddText(UiObject(p, "Title", {0.5f, 0.62f}, {0.5f, 0.62f}, {0, 0}, {1000, 160}), "LEVEL CLEARED", 100,
          colors::kAccent, true);
  AddText(At(PanelChildren::kCompleteLevelLabel,
             UiObject(p, "LevelText", {0.5f, 0.54f}, {0.5f, 0.54f}, {0, 0}, {800, 120})),
          "Level", 72);
  AddText(UiObject(p, "Reward", {0.5f, 0.47f}, {0.5f, 0.47f}, {0, 0}, {800, 100}), GameValues::WinCoinsText(),
          60, colors::kAccent);
  At(PanelChildren::kCompleteNextButton,
     MakeButton(p, "NextButton", "NEXT LEVEL", {0.5f, 0.34f}, {0, 0}, {600, 160}, colors::kButton,
                Call(c, &GameController::NextLevel)));
  // Plays as the panel is shown: the counter turns to the new balance as the last coin lands.
  MakeCoinBurst(p, "CoinBurst", {0.5f, 0.47f}, {0, 0}, coinIcon);
  // Hidden only after its children are in place; the controller's reference still reaches it while
  // it is inactive.
  p.SetActive(false);
  c.GameCompletePanel = Ref<GameObject>(p);
}

void BuildFailPanel(GameObject& canvas, GameController& c) {
  GameObject& p = Panel(canvas, "GameFailPanel");
  AddImage(p, {0, 0, 0, 0.6f});  // on the panel itself: its children keep their places
  // The first child, since the shade is an image on the panel and not an object. Ring and number
  // are stacked in the same square.
  GameObject& countdown = At(PanelChildren::kFailCountdown,
                             UiObject(p, "Countdown", {0.5f, 0.6f}, {0.5f, 0.6f}, {0, 0}, {360, 360}));
  Image& ring =
      AddImage(At(PanelChildren::kCountdownRing, UiFill(countdown, "Ring")), colors::kAccent, "ring");
  // Lets the ring be drawn as a part of a full turn, so a countdown can empty it like a clock
  // face.
  ring.SetFillMethod(FillMethod::Radial360);
  AddText(At(PanelChildren::kCountdownNumber, UiFill(countdown, "Number")),
          std::to_string(GameValues::kContinueSeconds), 140, colors::kText, true);
  AddText(UiObject(p, "Title", {0.5f, 0.78f}, {0.5f, 0.78f}, {0, 0}, {1000, 140}), "CONTINUE?", 96,
          colors::kText, true);
  At(PanelChildren::kFailContinueButton,
     MakeButton(p, "ContinueButton", "CONTINUE", {0.5f, 0.4f}, {0, 0}, {600, 160}, colors::kButton,
                Call(c, &GameController::Continue)));
  At(PanelChildren::kFailNoThanksButton,
     MakeButton(p, "NoThanksButton", "NO THANKS", {0.5f, 0.29f}, {0, 0}, {480, 120}, {0.3f, 0.3f, 0.35f, 1.f},
                Call(c, &GameController::NoThanks)));
  p.SetActive(false);
  c.GameFailPanel = Ref<GameObject>(p);
}

// Same layout rule as the completion panel: shade, title and text come first, then the two indexed
// buttons.
void BuildRatePanel(GameObject& canvas, GameController& c) {
  GameObject& p = Panel(canvas, "RatePanel");
  AddImage(UiFill(p, "Shade"), {0, 0, 0, 0.6f});
  AddText(UiObject(p, "Title", {0.5f, 0.62f}, {0.5f, 0.62f}, {0, 0}, {1000, 140}), "ENJOYING IT?", 90,
          colors::kAccent, true);
  AddText(UiObject(p, "Text", {0.5f, 0.54f}, {0.5f, 0.54f}, {0, 0}, {900, 120}), "Rate the game in the store",
          54);
  At(PanelChildren::kRateButton,
     MakeButton(p, "RateButton", "RATE", {0.5f, 0.42f}, {0, 0}, {520, 150}, colors::kButton, nullptr));
  At(PanelChildren::kRateLaterButton, MakeButton(p, "LaterButton", "LATER", {0.5f, 0.31f}, {0, 0}, {420, 120},
                                                 {0.3f, 0.3f, 0.35f, 1.f}, nullptr));
  p.SetActive(false);
  c.RatePanel = Ref<GameObject>(p);
}

// The back key's overlay: game time stands still under it.
void BuildPausePanel(GameObject& canvas) {
  // The menu component lives on an object of its own, outside the panel, so hiding the panel does
  // not switch off the component that has to open it.
  GameObject& o = canvas.scene().CreateObject("PauseMenu");
  PauseMenu& menu = o.AddComponent<PauseMenu>();
  // Turns a PauseMenu method into a button handler. The Ref is captured by value and tested at
  // press time, so a press after the menu is gone does nothing instead of calling through a dead
  // pointer.
  auto call = [ref = Ref<PauseMenu>(menu)](void (PauseMenu::*method)()) {
    return [ref, method] {
      if (ref) (ref.get()->*method)();
    };
  };
  GameObject& p = Panel(canvas, "PausePanel");
  GameObject& shade = UiFill(p, "Shade");  // 0
  AddImage(shade, {0, 0, 0, 0.6f});
  shade.AddComponent<Button>();  // a press on it selects it, and play leaves a selected press alone
  AddText(UiObject(p, "Title", {0.5f, 0.62f}, {0.5f, 0.62f}, {0, 0}, {1000, 160}), "PAUSED", 110,
          colors::kText, true);  // 1
  MakeButton(p, "ResumeButton", "RESUME", {0.5f, 0.48f}, {0, 0}, {600, 160}, colors::kButton,
             call(&PauseMenu::Resume));  // 2
  MakeButton(p, "HomeButton", "HOME", {0.5f, 0.37f}, {0, 0}, {480, 120}, {0.3f, 0.3f, 0.35f, 1.f},
             call(&PauseMenu::Home));  // 3
  p.SetActive(false);
  menu.PausePanel = Ref<GameObject>(p);
}

void BuildTutorialPanel(GameObject& canvas, GameController& c) {
  constexpr Vec2 size = kTutorialHintPanelSize;
  GameObject& p = UiObject(canvas, "TutorialPanel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  p.SetReported(true);
  // The hint lies over the play area, so its background lets presses through to the level.
  AddImage(p, colors::kPanel, "rounded").SetRaycastTarget(false);
  AddText(UiFill(p, "Hint"), kTutorialHint, kTutorialHintFontSize);
  // Just above the banner strip, else just below the HUD bar, else mid-screen; from the window's centre.
  constexpr float edge = 30.f, half = 1920.f / 2.f;
  // Slot positions are centres, measured from mid-screen on a canvas 1920 high, so the lower edge
  // is at -960. Adding the banner's height, the 30 margin and half the panel's height leaves
  // exactly 30 between banner and panel. The second slot mirrors this below the HUD bar.
  p.AddComponent<TutorialHintPlacement>().slots = {
      {0, -half + kBannerStripReferenceHeight + edge + size.y / 2},
      {0, half - PlayFraming::kHudBarReferenceHeight - edge - size.y / 2},
      {0, 0}};
  p.SetActive(false);
  c.TutorialPanel = Ref<GameObject>(p);
}

GameObject& BuildCover(Scene& scene) {
  GameObject& cover = kit::MakeLoadingCover(scene);
  GameObject& track = UiObject(cover, "Track", {0.5f, 0.42f}, {0.5f, 0.42f}, {0, 0}, {700, 24});
  AddImage(track, {1, 1, 1, 0.15f});
  GameObject& bar = UiFill(track, "Bar");
  // With the pivot on its left edge the bar grows to the right as it is widened or scaled; a
  // centred pivot would make it grow both ways.
  bar.GetComponent<UiRect>()->SetPivot({0.f, 0.5f});
  AddImage(bar, colors::kAccent);
  bar.AddComponent<LoadingProgress>();
  return cover;
}

}  // namespace

// The order of calls is part of the result. Siblings created later are drawn on top, and BuildHud
// must run before BuildCompletePanel to supply the coin icon.
GameObject& BuildPlayInterface(Scene& scene, GameController& controller, PlayFeedback& feedback) {
  GameObject& hud = kit::MakeCanvas(scene, "HudCanvas", 0);
  GameObject& vignette = UiFill(hud, "HitVignette");  // first: under the HUD bar
  // Starts fully transparent and ignores presses, so it is unnoticed until the flash component
  // colours it.
  AddImage(vignette, Vec4(0.f), "vignette").SetRaycastTarget(false);
  feedback.HitVignette = Ref<ScreenFlash>(vignette.AddComponent<ScreenFlash>());
  GameObject& coinIcon = BuildHud(hud, controller);
  BuildTutorialPanel(hud, controller);
  // The higher order, 10 against the HUD's 0, puts the panels above the HUD, so their shades dim
  // it as well.
  GameObject& panels = kit::MakeCanvas(scene, "PanelCanvas", 10);
  BuildCompletePanel(panels, controller, coinIcon);
  BuildFailPanel(panels, controller);
  BuildRatePanel(panels, controller);
  BuildPausePanel(panels);
  return BuildCover(scene);
}

}  // namespace ss
