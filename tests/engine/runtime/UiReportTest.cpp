/*
 * Builds a small UI tree and checks the JSON that BuildUiReport makes of it, then the same report
 * as a section of BuildReport. Entries run from parent to child, and their rects and alpha already
 * include what the parents contribute. Screen size and report sections are global, so the test
 * resets both at its end.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Report.h"
#include "engine/runtime/ReportSections.h"
#include "engine/runtime/UiReport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace ss {
namespace {

// Both anchors sit on one point of the parent, so the rect does not stretch and its size is
// exactly the one given.
GameObject& Rect(Scene& scene, const char* name, GameObject& parent, Vec2 anchor, Vec2 size) {
  GameObject& o = scene.CreateObject(name, &parent);
  UiRect& r = o.AddComponent<UiRect>();
  r.SetAnchors(anchor, anchor);
  r.SetSize(size);
  return o;
}

TEST(UiReport, ListsEveryObjectUnderACanvasWithPathTextRectAlphaAndInteractable) {
  // The canvas lays out in 1080 x 1920 reference pixels, so on this screen lengths are halved.
  Input::SetScreenSize({540.f, 960.f});
  Scene scene("Ui");
  scene.CreateObject("World");  // not under a canvas: left out
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& panel = Rect(scene, "Panel", canvas, {0.5f, 0.5f}, {1080, 1920});
  panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  GameObject& button = Rect(scene, "Play", panel, {0.f, 1.f}, {200, 100});  // centred on the top-left corner
  button.AddComponent<Button>().SetInteractable(false);
  GameObject& label = Rect(scene, "Label", button, {0.5f, 0.5f}, {100, 50});
  label.AddComponent<Text>().SetText("PLAY");
  label.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  panel.SetActive(false);

  const nlohmann::json ui = BuildUiReport(scene);
  // Panel, Play and Label; the canvas object itself has no entry.
  ASSERT_EQ(ui.size(), 3u);
  EXPECT_EQ(ui[0]["path"], "Canvas/Panel");
  EXPECT_EQ(ui[0]["active"], false) << "inactive objects are listed too";
  EXPECT_EQ(ui[0]["text"], nullptr);
  // Null means there is no button, while false below means a button that is switched off.
  EXPECT_EQ(ui[0]["interactable"], nullptr);
  EXPECT_EQ(ui[1]["name"], "Play");
  EXPECT_EQ(ui[1]["path"], "Canvas/Panel/Play");
  EXPECT_EQ(ui[1]["interactable"], false);
  // 200 x 100 becomes 100 x 50 pixels around the corner (0, 0), so half of it lies at negative
  // coordinates.
  EXPECT_EQ(ui[1]["screen"], nlohmann::json({-50.0, -25.0, 100.0, 50.0})) << "window pixels, top-left origin";
  EXPECT_EQ(ui[2]["path"], "Canvas/Panel/Play/Label");
  EXPECT_EQ(ui[2]["text"], "PLAY");
  EXPECT_DOUBLE_EQ(ui[2]["alpha"].get<double>(), 0.25) << "fade groups multiply down the tree";
  // The label is centred on the button, so 50 x 25 around (0, 0) starts at (-25, -12.5).
  EXPECT_EQ(ui[2]["screen"], nlohmann::json({-25.0, -12.5, 50.0, 25.0}));

  RegisterUiReport();  // the section reads the active scene; none is loaded here
  EXPECT_EQ(BuildReport(scene)["ui"], nlohmann::json::array());
  ReportSections::Unregister("ui");
  Input::Reset();
}

}  // namespace
}  // namespace ss
