/*
 * Builds small canvas trees and checks the flat list of draw commands collected from them: which
 * parts appear, in what order, and with what opacity, colour and pixel rect. The list is collected
 * anew for each check, so a change to a component must show in the next collection, mostly without
 * a frame being stepped. Frames are stepped only where a pointer press or a destroyed object is
 * involved. Several tests halve the window to 540 x 960, so that reference units and window pixels
 * differ and a missing conversion shows.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiDrawList.h"

namespace ss::test {
namespace {

class UiDrawList : public UiFixture {
 protected:
  std::vector<UiDrawCommand> Collect() {
    std::vector<UiDrawCommand> out{UiDrawCommand{}};  // stale content must go
    CollectUiDrawList(scene(), out);
    return out;
  }
  /// The sprite names in draw order (the tests name each image by its sprite).
  std::vector<std::string> Order() {
    // Text commands are listed by their text and quads by their sprite, so one list can show how
    // labels and images interleave.
    std::vector<std::string> names;
    for (const UiDrawCommand& c : Collect())
      names.push_back(c.kind == UiDrawCommand::Kind::Text ? c.text : c.sprite);
    return names;
  }
  // The sprite is named after the object, which is what lets the order checks tell images apart.
  // Each box covers 100 x 100 units starting at its parent's lower-left corner, so nested images
  // overlap; that does not matter to the tests on order and opacity.
  Image& MakeImage(GameObject& parent, const std::string& name) {
    Image& image = MakeBox(parent, name, {100.f, 100.f}, {50.f, 50.f}).AddComponent<Image>();
    image.SetSprite(name);
    return image;
  }
};

TEST_F(UiDrawList, CanvasGroupAlphaMultipliesThroughNestedGroups) {
  GameObject& canvas = MakeCanvas("Canvas");
  Image& outer = MakeImage(canvas, "outer");
  Image& inner = MakeImage(outer.gameObject(), "inner");
  Image& leaf = MakeImage(inner.gameObject(), "leaf");
  outer.SetColor({1.f, 1.f, 1.f, 0.8f});
  outer.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
  CanvasGroup& innerGroup = inner.gameObject().AddComponent<CanvasGroup>();
  innerGroup.SetAlpha(0.5f);

  std::vector<UiDrawCommand> list = Collect();
  ASSERT_EQ(list.size(), 3u);
  // The outer group gives 0.5, and the inner one multiplies it to 0.5 * 0.5 = 0.25. The leaf has
  // no group of its own and takes over the 0.25.
  EXPECT_FLOAT_EQ(list[0].opacity, 0.5f);
  EXPECT_FLOAT_EQ(list[0].color.a, 0.8f) << "the colour's own alpha stays apart from the group's";
  EXPECT_FLOAT_EQ(list[1].opacity, 0.25f);
  EXPECT_FLOAT_EQ(list[2].opacity, 0.25f);

  innerGroup.SetEnabled(false);
  EXPECT_FLOAT_EQ(Collect()[2].opacity, 0.5f) << "a disabled group has no effect";
  innerGroup.SetEnabled(true);
  // Zero on the inner group removes both the inner image and the leaf below it, so the list
  // shrinks to one command and must not be indexed further until alpha is raised again.
  innerGroup.SetAlpha(0.f);
  EXPECT_EQ(Order(), (std::vector<std::string>{"outer"})) << "a fully transparent subtree is skipped";
  innerGroup.SetAlpha(7.f);
  EXPECT_FLOAT_EQ(Collect()[2].opacity, 0.5f) << "alpha is clamped to 1";
  (void)leaf;
}

TEST_F(UiDrawList, RadialFillAndTextReachTheDrawListInWindowPixels) {
  // Half the reference size in both directions, so one reference unit is half a window pixel.
  Input::SetScreenSize({540.f, 960.f});
  GameObject& canvas = MakeCanvas("Canvas");
  GameObject& timer = MakeBox(canvas, "Timer", {540.f, 960.f}, {200.f, 200.f});
  Image& ring = timer.AddComponent<Image>();
  ring.SetSprite("ring");
  ring.SetColor({1.f, 0.f, 0.f, 1.f});
  ring.SetFillMethod(FillMethod::Radial360);
  ring.SetFillAmount(0.3f);
  Image& plain = MakeImage(canvas, "plain");
  plain.SetFillAmount(0.3f);
  Text& label = MakeBox(canvas, "Label", {540.f, 1800.f}, {600.f, 100.f}).AddComponent<Text>();
  label.SetText("Level 3");
  label.SetFontSize(60.f);
  label.SetAlignment(TextAlign::Right);
  label.SetBold(true);
  label.SetColor({0.f, 0.f, 1.f, 1.f});
  MakeBox(canvas, "Empty", {0.f, 0.f}, {10.f, 10.f}).AddComponent<Text>();

  std::vector<UiDrawCommand> list = Collect();
  // Four parts were added below the canvas, but the last is a label whose text was never set, so
  // three commands remain.
  ASSERT_EQ(list.size(), 3u) << "an empty label draws nothing";
  const UiDrawCommand& r = list[0];
  EXPECT_EQ(r.kind, UiDrawCommand::Kind::Quad);
  EXPECT_TRUE(r.radial);
  EXPECT_FLOAT_EQ(r.fillAmount, 0.3f);
  EXPECT_EQ(r.sprite, "ring");
  EXPECT_EQ(r.color, Vec4(1.f, 0.f, 0.f, 1.f));
  // The centre (540, 960) becomes (270, 480) and the 200-unit side 100 pixels, which puts the
  // edges 50 pixels either side of the centre.
  EXPECT_EQ(r.rect.min, Vec2(220.f, 430.f));
  EXPECT_EQ(r.rect.max, Vec2(320.f, 530.f));
  EXPECT_FALSE(list[1].radial);
  EXPECT_FLOAT_EQ(list[1].fillAmount, 1.f) << "without a fill method the whole rect shows";

  const UiDrawCommand& t = list[2];
  EXPECT_EQ(t.kind, UiDrawCommand::Kind::Text);
  EXPECT_EQ(t.text, "Level 3");
  EXPECT_FLOAT_EQ(t.fontPixels, 30.f) << "60 reference pixels at half scale";
  EXPECT_EQ(t.align, TextAlign::Right);
  EXPECT_TRUE(t.bold);
  EXPECT_EQ(t.color, Vec4(0.f, 0.f, 1.f, 1.f));
  // The centre (540, 1800) becomes (270, 900) and the size 300 x 50, so the rect runs from 270 -
  // 150 to 270 + 150 and from 900 - 25 to 900 + 25.
  EXPECT_EQ(t.rect.min, Vec2(120.f, 875.f));
  EXPECT_EQ(t.rect.max, Vec2(420.f, 925.f));
  EXPECT_EQ(label.text(), "Level 3");

  label.transform().SetLocalScale({2.f, 2.f, 1.f});
  // The object's scale multiplies the canvas scale: 60 * 0.5 * 2 = 60.
  EXPECT_FLOAT_EQ(Collect()[2].fontPixels, 60.f) << "a scaled label draws larger";
}

TEST_F(UiDrawList, AShrinkingLabelIsDrawnSmallEnoughToStayInsideItsRect) {
  Input::SetScreenSize({540.f, 960.f});
  GameObject& canvas = MakeCanvas("Canvas");
  Text& label = MakeBox(canvas, "Label", {540.f, 960.f}, {200.f, 100.f}).AddComponent<Text>();
  label.SetFontSize(60.f);
  label.SetShrinkToFit(true);
  // One text that fits, one that is too wide, and one that is wide and also has two lines. The
  // same label is reused, so a fitted size kept from an earlier text or scale would show up here.
  for (const char* text : {"7", "2147483647", "-2147483648\n-2147483648"}) {
    label.SetText(text);
    for (const float scale : {1.f, 2.f}) {
      label.transform().SetLocalScale({scale, scale, 1.f});
      const UiDrawCommand c = Collect()[0];
      // Both the font size and the rect of a command are in window pixels, so the text can be
      // measured at the command's size and compared with its rect directly.
      const Vec2 drawn = TextMetrics::Measure(c.text, c.fontPixels, false);
      EXPECT_LE(drawn.x, c.rect.size().x + 1e-3f) << text << " at scale " << scale;
      EXPECT_LE(drawn.y, c.rect.size().y + 1e-3f) << text << " at scale " << scale;
      if (std::string(text) == "7") {
        // Scaling the object enlarges rect and font together, so a text that fits at scale 1 also
        // fits at scale 2: 30 pixels, then 60.
        EXPECT_FLOAT_EQ(c.fontPixels, 30.f * scale) << "a label that fits keeps its size";
      }
    }
  }
}

TEST_F(UiDrawList, ASlicedImageHasTheSameCornerInPixelsWhateverItsRect) {
  Input::SetScreenSize({540.f, 960.f});
  GameObject& canvas = MakeCanvas("Canvas");
  for (const Vec2 size : {Vec2(900.f, 120.f), Vec2(120.f, 120.f), Vec2(200.f, 1200.f)})
    MakeBox(canvas, "Box", {540.f, 960.f}, size).AddComponent<Image>().SetCorner(56.f);
  MakeImage(canvas, "plain");
  const std::vector<UiDrawCommand> list = Collect();
  ASSERT_EQ(list.size(), 4u);
  // The corner depends on the canvas scale alone, not on the rect. Even the 120-unit sides, 60
  // pixels here, have room for two corners of 28.
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(list[i].corner, 28.f) << "56 reference pixels at half scale";
  EXPECT_EQ(list[3].corner, 0.f) << "an image without a corner stretches whole";
}

TEST_F(UiDrawList, DrawOrderFollowsSortOrderThenDepthFirstTreeOrder) {
  GameObject& top = MakeCanvas("Top", 5);
  // Made after the first canvas but with a lower sort order, so it must be drawn first. The third
  // canvas shares order 5 with the first and comes after it, because it was created later.
  GameObject& bottom = MakeCanvas("Bottom", 0);
  GameObject& tie = MakeCanvas("Tie", 5);
  Image& panel = MakeImage(top, "panel");
  MakeImage(panel.gameObject(), "panel.child");
  MakeImage(top, "sibling");
  MakeImage(bottom, "bottom");
  MakeImage(tie, "tie");
  MakeImage(top, "hidden").gameObject().SetActive(false);
  MakeImage(top, "disabled").SetEnabled(false);
  // Added after the child image exists, yet expected before it: an object's own components are
  // drawn before its children.
  Text& label = panel.gameObject().AddComponent<Text>();
  label.SetText("panel.label");

  EXPECT_EQ(Order(),
            (std::vector<std::string>{"bottom", "panel", "panel.label", "panel.child", "sibling", "tie"}));
  std::vector<UiDrawCommand> list = Collect();
  EXPECT_EQ(list.front().sortOrder, 0);
  EXPECT_EQ(list.back().sortOrder, 5);

  bottom.GetComponent<Canvas>()->SetSortOrder(9);
  EXPECT_EQ(Order().back(), "bottom");
  tie.GetComponent<Canvas>()->SetEnabled(false);
  // The six names from before, less the one image on the disabled canvas.
  EXPECT_EQ(Order().size(), 5u) << "a disabled canvas draws nothing";
}

// The draw list reads what the components registered as they were switched on and off, so every way of
// switching must show at once, in tree and component order, and a destroyed canvas must leave no trace.
TEST_F(UiDrawList, SwitchingPartsOnAndOffShowsAtOnceInTheirOrder) {
  // Both canvases have the default sort order 0, so only their place in the tree decides which is
  // drawn first.
  GameObject& first = MakeCanvas("First");
  GameObject& second = MakeCanvas("Second");
  Image& icon = MakeImage(first, "icon");
  Text& label = icon.gameObject().AddComponent<Text>();
  label.SetText("label");
  CanvasGroup& fade = icon.gameObject().AddComponent<CanvasGroup>();
  fade.SetAlpha(0.5f);
  MakeImage(second, "other");
  ASSERT_EQ(Order(), (std::vector<std::string>{"icon", "label", "other"}));
  EXPECT_FLOAT_EQ(Collect()[0].opacity, 0.5f);

  icon.SetEnabled(false);
  EXPECT_EQ(Order(), (std::vector<std::string>{"label", "other"}));
  // The image is now the last component to have been enabled. A list kept in order of registration
  // would place it after its label.
  icon.SetEnabled(true);
  EXPECT_EQ(Order(), (std::vector<std::string>{"icon", "label", "other"}))
      << "component order, not enable order";
  fade.SetEnabled(false);
  EXPECT_FLOAT_EQ(Collect()[0].opacity, 1.f);
  fade.SetEnabled(true);
  EXPECT_FLOAT_EQ(Collect()[0].opacity, 0.5f);

  first.SetActive(false);
  EXPECT_EQ(Order(), (std::vector<std::string>{"other"}));
  first.SetActive(true);
  EXPECT_EQ(Order(), (std::vector<std::string>{"icon", "label", "other"}));

  // A canvas made later, or moved under another, draws in tree order; a destroyed one is gone.
  GameObject& late = MakeCanvas("Late");
  MakeImage(late, "late");
  // As a root canvas made last it would be drawn after the second one; as a child of the first it
  // moves ahead of it.
  late.transform().SetParent(&first.transform());
  EXPECT_EQ(Order(), (std::vector<std::string>{"icon", "label", "late", "other"}));
  scene().Destroy(first);
  // Steps one frame after the destroy call before looking at the list. The late canvas is now a
  // child of the destroyed one and must go with it.
  Idle();
  EXPECT_EQ(Order(), (std::vector<std::string>{"other"}));
}

TEST_F(UiDrawList, ButtonStateTintsItsTargetGraphic) {
  GameObject& canvas = MakeCanvas("Canvas");
  int clicks = 0;
  Button& button = MakeButton(canvas, "Button", {300.f, 300.f}, {200.f, 100.f}, &clicks);
  Image& background = MakeImage(button.gameObject(), "background");
  background.SetColor({0.f, 1.f, 0.f, 1.f});
  button.SetTargetGraphic(&background);
  auto colorOf = [&](const std::string& sprite) {
    for (const UiDrawCommand& c : Collect())
      if (c.sprite == sprite) return c.color;
    // A colour that no check expects, so a missing command fails the comparison instead of passing
    // for some default.
    return Vec4(-1.f);
  };
  EXPECT_EQ(colorOf("background"), Vec4(0.f, 1.f, 0.f, 1.f));
  Press({300.f, 300.f});
  // The pressed tint multiplies the image's own colour: green 1 becomes 0.78. The release below
  // brings the full colour back.
  EXPECT_NEAR(colorOf("background").g, 0.78f, 1e-5f);
  EXPECT_EQ(colorOf(""), Vec4(1.f)) << "only the target graphic is tinted";
  Release({300.f, 300.f});
  EXPECT_EQ(colorOf("background"), Vec4(0.f, 1.f, 0.f, 1.f));
  button.SetInteractable(false);
  EXPECT_NEAR(colorOf("background").a, 0.5f, 1e-5f);
  // The tint is applied only to the drawn colour. The component keeps the colour it was given,
  // which is why the checks above read the draw list and not the image.
  EXPECT_EQ(background.color(), Vec4(0.f, 1.f, 0.f, 1.f));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace ss::test
