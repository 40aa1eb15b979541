/*
 * Builds the settings panel: a shade, a card with three switch rows, a rate button and a close
 * button. Each row's button calls one operation of the SettingController on the panel, and the row
 * hands back the object that holds its two looks, which the builder stores in that controller. The
 * finished panel is hidden and given to the home controller, which opens it later.
 */
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "game/home/HomeController.h"
#include "game/home/HomePanelChildren.h"
#include "game/home/HomePanels.h"
#include "game/home/SettingController.h"
#include "game/shell/SceneKit.h"

namespace ss {
namespace {

using kit::AddImage;
using kit::AddText;
using kit::Call;
using kit::UiFill;
using kit::UiObject;
namespace colors = kit::colors;

constexpr Vec4 kOn{0.25f, 0.75f, 0.40f, 1.f};
constexpr Vec4 kOff{0.32f, 0.33f, 0.38f, 1.f};

// A row with its label and a two-look switch on the button named after the operation.
GameObject& SwitchRow(GameObject& card, const std::string& label, const std::string& button,
                      const std::string& key, float y, SettingController& c,
                      void (SettingController::*toggle)()) {
  // The callers place the rows at 250, 80 and -90: steps of 170 against a height of 150 leave 20
  // between rows.
  GameObject& row = UiObject(card, key + "Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {740, 150});
  AddImage(row, {1, 1, 1, 0.06f}, "rounded").SetRaycastTarget(false);
  GameObject& text = UiObject(row, "Label", {0, 0.5f}, {0, 0.5f}, {230, 0}, {400, 120});
  AddText(text, label, 62, colors::kText, true).SetAlignment(TextAlign::Left);
  // The button's own face is fully transparent; what the player sees is the look laid over it. The
  // look's pictures take no raycasts, which leaves the presses to the button.
  GameObject& b =
      kit::MakeButton(row, button, "", {1, 0.5f}, {-150, 0}, {240, 110}, {1, 1, 1, 0.f}, Call(c, toggle));
  GameObject& look = UiFill(b, key);
  // On must be child 0 of the look and Off child 1, since the settings controller reaches them by
  // index. Both are built active here.
  GameObject& on = kit::At(HomePanelChildren::kSwitchOn, UiFill(look, "On"));
  AddImage(on, kOn, "rounded").SetRaycastTarget(false);
  AddText(UiFill(on, "Text"), "ON", 52, colors::kText, true);
  GameObject& off = kit::At(HomePanelChildren::kSwitchOff, UiFill(look, "Off"));
  AddImage(off, kOff, "rounded").SetRaycastTarget(false);
  AddText(UiFill(off, "Text"), "OFF", 52, {0.75f, 0.76f, 0.8f, 1.f}, true);
  return look;
}

}  // namespace

GameObject& BuildSettingPanel(GameObject& canvas, HomeController& home) {
  GameObject& panel = UiFill(canvas, "SettingPanel");
  panel.SetReported(true);
  // Gives the fades one opacity for the panel and everything in it.
  panel.AddComponent<CanvasGroup>();
  AddImage(UiFill(panel, "Shade"), {0.f, 0.f, 0.f, 0.65f});
  GameObject& card = UiObject(panel, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {880, 1080});
  AddImage(card, kit::colors::kCard, "rounded");
  AddText(UiObject(card, "Title", {0.5f, 1}, {0.5f, 1}, {0, -110}, {700, 130}), "SETTINGS", 84,
          colors::kAccent, true);
  // Sits on the panel object itself: the back key fetches it with GetComponent from SettingPanel
  // to close the panel.
  SettingController& c = panel.AddComponent<SettingController>();
  c.Music = Ref<GameObject>(
      SwitchRow(card, "Music", "Music_On_Off", "Music", 250, c, &SettingController::Music_On_Off));
  c.Sound = Ref<GameObject>(
      SwitchRow(card, "Sound", "Sound_On_Off", "Sound", 80, c, &SettingController::Sound_On_Off));
  c.Vibration = Ref<GameObject>(SwitchRow(card, "Vibration", "Vibration_On_Off", "Vibration", -90, c,
                                          &SettingController::Vibration_On_Off));
  kit::MakeButton(card, "RateUs", "RATE US", {0.5f, 0.f}, {0, 190}, {600, 150}, colors::kButton,
                  Call(c, &SettingController::RateUs));
  kit::MakeButton(card, "Close_SettingPanel", "X", {1, 1}, {-80, -80}, {110, 110}, colors::kDanger,
                  Call(c, &SettingController::Close_SettingPanel));
  panel.SetActive(false);
  home.SettingPanel = Ref<GameObject>(panel);
  return panel;
}

}  // namespace ss
