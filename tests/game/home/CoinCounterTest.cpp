// Every coin counter shows any balance inside its pill, and the pill stays clear of what stands beside
// it, at 540 x 960.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/WallClock.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiLayout.h"
#include "game/home/HomeController.h"
#include "game/state/Global_Variable.h"
#include "tests/support/PlayHarness.h"

namespace ss::test {
namespace {

constexpr float kSlack = 1.f;  // a pixel of glyph hinting

// An edge of `inner` may stick out by up to kSlack and still count as inside: against a window
// that starts at x = 0, a pill at -0.8 passes and one at -1.2 fails.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
         inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

// The comparisons are strict and take no slack, so rects that merely touch do not overlap: one
// ending at x = 100 and one starting at x = 100 stand clear of each other.
bool Overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::string Show(const Rect& r) {
  return "[" + std::to_string(r.min.x) + ", " + std::to_string(r.min.y) + " .. " + std::to_string(r.max.x) +
         ", " + std::to_string(r.max.y) + "]";
}

// What a label really draws: the draw command on its rect, measured at the size it is drawn.
Rect DrawnText(const GameObject& label) {
  const Rect rect = ui::FrameOf(label).rect;
  std::vector<UiDrawCommand> list;
  CollectUiDrawList(SceneManager::Active(), list);
  for (const UiDrawCommand& c : list) {
    // Commands carry no reference to their label, so the match is by kind and by exactly equal
    // corners. The first text command with that rect wins.
    if (c.kind != UiDrawCommand::Kind::Text || c.rect.min != rect.min || c.rect.max != rect.max) continue;
    const Vec2 size = TextMetrics::Measure(c.text, c.fontPixels, c.bold);
    // Negative when the text is wider than its rect. A centred text of 120 pixels in a rect of 100
    // gives -20 and starts 10 pixels left of the rect, so an overflow shows in the result instead
    // of being clipped away.
    const float slack = c.rect.size().x - size.x;
    const float left = c.align == TextAlign::Left    ? c.rect.min.x
                       : c.align == TextAlign::Right ? c.rect.max.x - size.x
                                                     : c.rect.min.x + slack / 2.f;
    const float bottom = c.rect.center().y - size.y / 2.f;
    return Rect{{left, bottom}, {left + size.x, bottom + size.y}};
  }
  // This marks the test failed but does not stop it: the caller goes on with an empty rect at the
  // origin.
  ADD_FAILURE() << label.name() << " draws no text";
  return Rect{};
}

// One pill and what must stay clear of it. Text neighbours are measured by their drawn glyphs,
// since a label's rect can be larger than its text.
struct Counter {
  const char* path;                  // the pill; its label is CoinText
  std::vector<const char*> buttons;  // neighbours by their rect
  std::vector<const char*> labels;   // neighbours by the text they draw
};

class CoinCounters : public ::testing::Test {
 protected:
  GameObject& Get(const std::string& path) {
    GameObject* o = h_.Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }

  void Check(const Counter& c, int balance) {
    SCOPED_TRACE(std::string(c.path) + " at " + std::to_string(balance));
    const Rect window{{0.f, 0.f}, Input::screenSize()};
    GameObject& pill = Get(c.path);
    GameObject& label = Get(std::string(c.path) + "/CoinText");
    // Confirms that the label holds this balance before its size is judged. A mismatch leaves
    // Check, but the calling test goes on to the next counter.
    ASSERT_EQ(label.GetComponent<Text>()->text(), std::to_string(balance));
    const Rect pillRect = ui::FrameOf(pill).rect, text = DrawnText(label);
    EXPECT_TRUE(Inside(pillRect, window)) << Show(pillRect);
    EXPECT_TRUE(Inside(ui::FrameOf(label).rect, pillRect));
    EXPECT_TRUE(Inside(text, ui::FrameOf(label).rect)) << "drawn " << Show(text);
    // Relies on the coin icon being the pill's first child.
    EXPECT_FALSE(Overlap(text, ui::FrameOf(pill.child(0)).rect)) << "the text covers the coin icon";
    for (const char* b : c.buttons)
      EXPECT_FALSE(Overlap(pillRect, ui::FrameOf(Get(b)).rect)) << b << " " << Show(pillRect);
    for (const char* l : c.labels)
      EXPECT_FALSE(Overlap(pillRect, DrawnText(Get(l)))) << l << " " << Show(pillRect);
  }

  PlayHarness h_;
};

TEST_F(CoinCounters, EveryCounterFitsAnyBalanceInsideItsPillAndBesideItsNeighbours) {
  const Counter homeBar{"Canvas/TopBar/Coins", {"Canvas/TopBar/Open_SettingPanel"}, {}};
  const Counter shop{"SkinPanel/Card/Coins", {"SkinPanel/Card/Close_SkinPanel"}, {"SkinPanel/Card/Title"}};
  const Counter playBar{
      "HudCanvas/TopBar/Coins", {}, {"HudCanvas/TopBar/LevelText", "HudCanvas/TopBar/GuardsText"}};
  // INT_MIN is the widest case, 11 characters with its sign, and INT_MAX has 10 digits. The short
  // values catch a layout that fits long numbers alone.
  for (const int balance : {INT_MIN, INT_MAX, 1000000000, -7, 0}) {
    Global_Variable::Total_Coins(balance);
    Prefs::SetString("LastTime", WallClock::FormatLocal(WallClock::Now()));  // no bonus panel on top
    h_.Load("HomeScene");
    h_.Step(2);
    HomeController::Instance->Open_SkinPanel();
    // Lets the shop's opening animation finish, so that its rects are measured at their final
    // size.
    h_.Step(12);
    Check(homeBar, balance);
    Check(shop, balance);
    h_.StartLevel(3);
    h_.Step(2);
    Check(playBar, balance);
  }
}

}  // namespace
}  // namespace ss::test
