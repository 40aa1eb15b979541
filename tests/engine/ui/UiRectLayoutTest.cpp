/*
 * Checks where a UiRect ends up on the screen, given its anchors, pivot, position, size and the
 * scales above it. The tests place rects in reference pixels under a canvas, ask for the screen
 * rect and compare its corners with numbers worked out by hand. Scale, nesting under an object
 * without a rect, and the reverse way from a screen point back to a position each get a test; the
 * last one checks the plain Rect type by itself.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace ss::test {
namespace {

class UiRectLayout : public UiFixture {};

void ExpectRect(const Rect& r, Vec2 min, Vec2 max, const std::string& what) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
  EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
  EXPECT_NEAR(r.max.x, max.x, 1e-3f) << what;
  EXPECT_NEAR(r.max.y, max.y, 1e-3f) << what;
}

struct Layout {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, position, size;
};

// Size is added to the span between the anchors. With both anchors on one point it is the full
// size; with anchors at 0 and 1 a size of -40 leaves a margin of 20 at each side. The position
// moves the pivot away from the anchors. The order here is also the order of the expected rects in
// the test below, so a new entry needs one for each screen.
const Layout kLayouts[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100.f, -50.f}, {200.f, 100.f}},
    {"stretched with margins", {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {-40.f, -40.f}},
    {"top-left corner", {0.f, 1.f}, {0.f, 1.f}, {0.f, 1.f}, {20.f, -20.f}, {200.f, 100.f}},
    {"bottom strip", {0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 0.f}, {0.f, 150.f}},
};

struct Expected {
  Vec2 min, max;
};

TEST_F(UiRectLayout, AnchoredRectsFollowTheCanvasScaleAtEachScreenSize) {
  GameObject& canvas = MakeCanvas("Canvas");
  std::vector<UiRect*> rects;
  // The rects are made once and kept for both screen sizes, so the second round also shows that a
  // change of screen reaches rects already laid out.
  for (const Layout& l : kLayouts) {
    UiRect& r = scene().CreateObject(l.name, &canvas).AddComponent<UiRect>();
    r.SetAnchors(l.anchorMin, l.anchorMax);
    r.SetPivot(l.pivot);
    r.SetAnchoredPosition(l.position);
    r.SetSize(l.size);
    rects.push_back(&r);
  }
  struct Screen {
    Vec2 size;
    float scale;
    Expected expected[4];
  };
  // The centred rect at half size, traced: anchor (540, 960) plus (100, -50) gives the pivot (640,
  // 910), the size 200 x 100 spreads it to 540..740 by 860..960, and the scale 0.5 makes that
  // 270..370 by 430..480.
  const Screen screens[] = {
      // Half the reference: everything at half size.
      {{540.f, 960.f},
       0.5f,
       {{{270.f, 430.f}, {370.f, 480.f}},
        {{10.f, 10.f}, {530.f, 950.f}},
        {{10.f, 900.f}, {110.f, 950.f}},
        {{0.f, 0.f}, {540.f, 75.f}}}},
      // A taller phone: width limits the scale, the extra height goes to the stretching rects.
      {{1080.f, 2400.f},
       1.f,
       {{{540.f, 1100.f}, {740.f, 1200.f}},
        {{20.f, 20.f}, {1060.f, 2380.f}},
        {{20.f, 2280.f}, {220.f, 2380.f}},
        {{0.f, 0.f}, {1080.f, 150.f}}}},
  };
  for (const Screen& s : screens) {
    Input::SetScreenSize(s.size);
    EXPECT_FLOAT_EQ(canvas.GetComponent<Canvas>()->scaleFactor(), s.scale);
    for (size_t i = 0; i < rects.size(); ++i)
      ExpectRect(rects[i]->ScreenRect(), s.expected[i].min, s.expected[i].max,
                 std::string(kLayouts[i].name) + " at " + std::to_string(int(s.size.x)));
  }
}

TEST_F(UiRectLayout, LocalScaleShrinksTheRectAboutItsPivotAndCarriesIntoChildren) {
  GameObject& canvas = MakeCanvas("Canvas");
  GameObject& panel = MakeBox(canvas, "Panel", {540.f, 960.f}, {400.f, 400.f});
  GameObject& icon = MakeBox(panel, "Icon", {200.f, 200.f}, {100.f, 100.f});
  icon.GetComponent<UiRect>()->SetAnchoredPosition({250.f, 200.f});  // 50 right of the panel's centre
  // The panel's 400 pixels shrink to 200 about its centre (540, 960). The icon's offset of 50 from
  // that centre becomes 25 and its side 50, so it is centred at (565, 960) and starts at x = 540.
  panel.transform().SetLocalScale({0.5f, 0.5f, 1.f});
  ExpectRect(panel.GetComponent<UiRect>()->ScreenRect(), {440.f, 860.f}, {640.f, 1060.f}, "panel");
  ExpectRect(icon.GetComponent<UiRect>()->ScreenRect(), {540.f, 935.f}, {590.f, 985.f}, "icon");

  // A bar's fill pinned at its left edge: scaling x shortens it towards the left.
  GameObject& bar = MakeBox(canvas, "Bar", {540.f, 100.f}, {800.f, 40.f});
  GameObject& fill = scene().CreateObject("Fill", &bar);
  UiRect& fillRect = fill.AddComponent<UiRect>();
  fillRect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
  fillRect.SetPivot({0.f, 0.5f});
  fillRect.SetSize({0.f, 0.f});
  // The stretched fill covers the bar from 140 to 940. A quarter of 800 is 200, and with the pivot
  // at the left edge the rect keeps 140 and ends at 340.
  fill.transform().SetLocalScale({0.25f, 1.f, 1.f});
  ExpectRect(fillRect.ScreenRect(), {140.f, 80.f}, {340.f, 120.f}, "fill");
}

TEST_F(UiRectLayout, ObjectWithoutRectTakesItsParentsRect) {
  GameObject& canvas = MakeCanvas("Canvas");
  GameObject& panel = MakeBox(canvas, "Panel", {300.f, 400.f}, {200.f, 100.f});
  // Gets no UiRect on purpose: the leaf has to look past it to the panel, whose rect is 200..400
  // by 350..450.
  GameObject& group = scene().CreateObject("Group", &panel);
  GameObject& leaf = scene().CreateObject("Leaf", &group);
  UiRect& leafRect = leaf.AddComponent<UiRect>();
  leafRect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
  leafRect.SetSize({0.f, 0.f});
  ExpectRect(leafRect.ScreenRect(), {200.f, 350.f}, {400.f, 450.f}, "leaf under a rect-less object");
  ExpectRect(canvas.AddComponent<UiRect>().ScreenRect(), {0.f, 0.f}, {1080.f, 1920.f},
             "the canvas object covers the screen whatever its own rect says");
}

TEST_F(UiRectLayout, SetScreenPositionPutsThePivotOnTheScreenPoint) {
  Input::SetScreenSize({540.f, 960.f});
  GameObject& canvas = MakeCanvas("Canvas");
  GameObject& panel = MakeBox(canvas, "Panel", {540.f, 960.f}, {600.f, 600.f});
  GameObject& marker = MakeBox(panel, "Marker", {0.f, 0.f}, {40.f, 40.f});
  UiRect& r = *marker.GetComponent<UiRect>();
  // Anchors on the panel's upper right corner and a pivot on the marker's lower left force the
  // call to undo the anchor, the parent's place and the canvas scale. That corner is at (420, 630)
  // on the screen, so the point lies (-297, -174) pixels away, or (-594, -348) in reference
  // pixels.
  r.SetAnchors({1.f, 1.f}, {1.f, 1.f});
  r.SetPivot({0.f, 0.f});
  r.SetScreenPosition({123.f, 456.f});
  ExpectRect(r.ScreenRect(), {123.f, 456.f}, {143.f, 476.f}, "marker");
}

TEST(RectTest, ContainsIncludesTheLowerEdgesOnlySoAnEmptyRectHoldsNothing) {
  // The lower edges belong to the rect and the upper ones don't, so two rects sharing an edge
  // never both claim a point on it. Where min equals max, no value can be at least 5 and below 5
  // at once.
  const Rect r{{10.f, 20.f}, {30.f, 60.f}};
  EXPECT_TRUE(r.Contains({10.f, 20.f}));
  EXPECT_TRUE(r.Contains({29.9f, 59.9f}));
  EXPECT_FALSE(r.Contains({30.f, 40.f}));
  EXPECT_FALSE(r.Contains({20.f, 60.f}));
  EXPECT_FALSE(r.Contains({9.9f, 40.f}));
  EXPECT_EQ(r.size(), Vec2(20.f, 40.f));
  EXPECT_EQ(r.center(), Vec2(20.f, 40.f));
  const Rect empty{{5.f, 5.f}, {5.f, 5.f}};
  EXPECT_FALSE(empty.Contains({5.f, 5.f}));
}

}  // namespace
}  // namespace ss::test
