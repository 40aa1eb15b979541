// Rounded panels and buttons keep the same corners at every size: only the middle bands stretch.
#include "engine/render/NineSlice.h"

#include <gtest/gtest.h>

namespace ss::test {
namespace {

// Both at() and std::get throw, so a missing part or one of another kind fails the test.
const UiQuad& QuadAt(const std::vector<UiElement>& parts, size_t i) { return std::get<UiQuad>(parts.at(i)); }

TEST(NineSlice, CornersKeepTheirPixelSizeAndTextureShareAtEveryRectSize) {
  struct Case {
    float width, height, corner;
    float drawn;   // the corner's side on screen
    size_t parts;  // bands that close up to nothing add no quad
  };
  // At 30 x 200 two corners of 20 would need 40 across, so the side is cut to 15; the middle
  // column closes up, and 2 columns by 3 rows leave 6 parts. At 40 x 40 both middle bands close up
  // and only the 4 corners remain.
  for (const Case c : {Case{400, 80, 20, 20, 9}, Case{80, 400, 20, 20, 9}, Case{1000, 60, 20, 20, 9},
                       Case{30, 200, 20, 15, 6}, Case{40, 40, 20, 20, 4}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    UiQuad quad;
    quad.rect = {10.f, 20.f, c.width, c.height};
    quad.color = {0.2f, 0.4f, 0.6f, 0.8f};
    quad.opacity = 0.5f;
    std::vector<UiElement> parts;
    AppendNineSlice(quad, c.corner, parts);
    ASSERT_EQ(parts.size(), c.parts);

    const UiQuad& first = QuadAt(parts, 0);
    // The parts must come in order from the top-left corner to the bottom-right one, which makes
    // the first and last opposite corners.
    const UiQuad& last = QuadAt(parts, parts.size() - 1);
    EXPECT_FLOAT_EQ(first.rect.x, 10.f);
    EXPECT_FLOAT_EQ(first.rect.y, 20.f);
    for (const UiQuad* corner : {&first, &last}) {
      EXPECT_FLOAT_EQ(corner->rect.width, c.drawn);
      EXPECT_FLOAT_EQ(corner->rect.height, c.drawn);
    }
    // The texture share stays kSliceBorder even where the corner is drawn at 15 instead of 20, so
    // a corner shrinks as a whole and is not cropped.
    EXPECT_EQ(first.uvRect, Vec4(0.f, 0.f, kSliceBorder, kSliceBorder));
    EXPECT_EQ(last.uvRect, Vec4(1.f - kSliceBorder, 1.f - kSliceBorder, 1.f, 1.f));
    EXPECT_FLOAT_EQ(last.rect.x + last.rect.width, 10.f + c.width);
    EXPECT_FLOAT_EQ(last.rect.y + last.rect.height, 20.f + c.height);

    float area = 0.f;
    for (size_t i = 0; i < parts.size(); ++i) {
      const UiQuad& p = QuadAt(parts, i);
      area += p.rect.width * p.rect.height;
      EXPECT_EQ(p.color, quad.color);
      EXPECT_EQ(p.opacity, quad.opacity);
    }
    EXPECT_NEAR(area, c.width * c.height, 1e-2f) << "the parts tile the rect without gaps or overlaps";
  }
}

TEST(NineSlice, NoCornerDrawsTheQuadAsItIs) {
  UiQuad quad;
  quad.rect = {1.f, 2.f, 300.f, 50.f};
  // V runs from 1 to 0, so a quad rebuilt with plain 0 to 1 coordinates would be noticed.
  quad.uvRect = {0.f, 1.f, 1.f, 0.f};
  std::vector<UiElement> parts;
  AppendNineSlice(quad, 0.f, parts);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_FLOAT_EQ(QuadAt(parts, 0).rect.width, 300.f);
  EXPECT_EQ(QuadAt(parts, 0).uvRect, quad.uvRect);
}

}  // namespace
}  // namespace ss::test
