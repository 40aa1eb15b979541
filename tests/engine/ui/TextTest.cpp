/*
 * Checks text measuring by itself and then the label built on it. Measured sizes are compared with
 * each other rather than with fixed pixel values, so the tests do not depend on the exact widths
 * of the font's glyphs. The label tests use a shared measure counter to show when a cached size is
 * reused, and boxes derived from the label's own full size to show how far it shrinks.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"

namespace ss::test {
namespace {

TEST(TextMetricsTest, WidthGrowsWithLengthAndSizeAndLinesStack) {
  const Vec2 two = TextMetrics::Measure("AA", 40.f, false);
  const Vec2 four = TextMetrics::Measure("AAAA", 40.f, false);
  EXPECT_GT(two.x, 20.f);
  EXPECT_NEAR(four.x, 2.f * two.x, 2.f);
  EXPECT_NEAR(TextMetrics::Measure("AA", 80.f, false).x, 2.f * two.x, 1e-3f);
  EXPECT_GT(TextMetrics::Measure("AA", 40.f, true).x, two.x) << "bold is wider";
  const Vec2 lines = TextMetrics::Measure("AAAA\nAA", 40.f, false);
  EXPECT_FLOAT_EQ(lines.x, four.x) << "the widest line";
  EXPECT_FLOAT_EQ(lines.y, 2.f * four.y);
  EXPECT_EQ(TextMetrics::Measure("", 40.f, false).x, 0.f);
}

TEST(TextTest, PreferredSizeIsMeasuredOnlyAfterTextSizeOrWeightChanges) {
  Scene scene("Text");
  Text& text = scene.CreateObject("Label").AddComponent<Text>();
  text.SetText("Coins: 120");
  // The counter is static and other tests raise it too, so only its growth from here on means
  // anything.
  const uint64_t start = TextMetrics::measureCount();
  const Vec2 first = text.preferredSize();
  EXPECT_GT(first.x, 0.f);
  text.preferredSize();
  text.SetText("Coins: 120");
  // The label already has size 40, so this setter, like the repeated text above, must leave the
  // measured size valid.
  text.SetFontSize(40.f);
  text.SetColor({1.f, 0.f, 0.f, 1.f});
  text.SetAlignment(TextAlign::Left);
  EXPECT_EQ(text.preferredSize(), first);
  EXPECT_EQ(TextMetrics::measureCount(), start + 1) << "nothing that changes the size was changed";

  text.SetText("Coins: 1200");
  EXPECT_GT(text.preferredSize().x, first.x);
  text.SetFontSize(80.f);
  // Height can be compared with the first measurement although the text has grown: it is still one
  // line, and the size went from 40 to 80.
  EXPECT_NEAR(text.preferredSize().y, 2.f * first.y, 1e-3f);
  text.SetBold(true);
  text.preferredSize();
  // One measurement from before, plus one each for the new text, the new size and the new weight.
  EXPECT_EQ(TextMetrics::measureCount(), start + 4);
  EXPECT_EQ(text.text(), "Coins: 1200");
}

TEST(TextTest, AShrinkingLabelTakesTheLargestSizeUpToItsOwnThatFitsItsBox) {
  Scene scene("Text");
  Text& text = scene.CreateObject("Label").AddComponent<Text>();
  text.SetText("-2147483648");
  text.SetFontSize(60.f);
  text.SetBold(true);
  const Vec2 full = text.preferredSize();
  struct Case {
    const char* what;
    bool shrink;
    Vec2 box;
    float size;  // expected font size
  };
  // The expected size is 60 times the smaller of box width / full width and box height / full
  // height, but at most 60. A third of the width gives 20, half the height gives 30, and half the
  // width with a quarter of the height gives min(30, 15) = 15. A box of zero width does not shrink
  // the label at all.
  for (const Case c : {
           Case{"fits: its own size", true, full * 2.f, 60.f},
           Case{"exactly fits", true, full, 60.f},
           Case{"too narrow", true, {full.x / 3.f, full.y * 2.f}, 20.f},
           Case{"too low", true, {full.x * 2.f, full.y / 2.f}, 30.f},
           Case{"too narrow and too low: the tighter wins", true, {full.x / 2.f, full.y / 4.f}, 15.f},
           Case{"not shrinking", false, {full.x / 3.f, full.y}, 60.f},
           Case{"a box without area", true, {0.f, full.y}, 60.f},
       }) {
    text.SetShrinkToFit(c.shrink);
    const float size = text.FittedFontSize(c.box);
    EXPECT_NEAR(size, c.size, 1e-3f) << c.what;
    const Vec2 drawn = TextMetrics::Measure(text.text(), size, true);
    // The other two cases keep size 60 in a box that is too small, so their text is allowed to
    // overflow.
    if (c.shrink && c.box.x > 0.f) {
      EXPECT_LE(drawn.x, c.box.x + 1e-3f) << c.what;
      EXPECT_LE(drawn.y, c.box.y + 1e-3f) << c.what;
    }
  }
  EXPECT_EQ(text.fontSize(), 60.f) << "the set size stays as set";
}

}  // namespace
}  // namespace ss::test
