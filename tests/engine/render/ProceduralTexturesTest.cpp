#include "engine/render/ProceduralTextures.h"

#include <gtest/gtest.h>

namespace ss {
namespace {

// Surface patterns tile the floor and walls and are drawn texel for texel; shapes with soft edges and
// coarse gradients must be filtered or they band.
TEST(ProceduralTextures, SurfacePatternsTileCrispAndSoftShapesAreFiltered) {
  struct Case {
    const char* name;
    bool repeat, smooth;
  } cases[] = {
      {"tiles", true, false},    {"planks", true, false},  {"pavers", true, false},
      {"bricks", true, false},   {"carpet", true, false},  {"leaves", true, false},
      {"stripes", true, true},   {"soft", false, true},    {"conefade", false, false},
      {"vignette", false, true}, {"rounded", false, true}, {"ring", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TextureImage img = ProceduralTextures::Make(c.name);
    ASSERT_GT(img.width, 0);
    EXPECT_EQ(img.repeat, c.repeat);
    EXPECT_EQ(img.smooth, c.smooth);
  }
  EXPECT_EQ(ProceduralTextures::Make("no such texture").width, 0);
}

// The cone's rim fade is sampled texel for texel over a cone hundreds of pixels long, so it must be fine
// enough that no step shows: solid up to the rim, then falling steadily to nothing, never in jumps.
TEST(ProceduralTextures, ConeFadeIsAFineSteadyRamp) {
  const TextureImage img = ProceduralTextures::Make("conefade");
  ASSERT_GE(img.width, 256);
  ASSERT_EQ(img.height, 1);
  const auto alpha = [&](int x) { return static_cast<int>(img.rgba[static_cast<size_t>(x) * 4 + 3]); };
  EXPECT_EQ(alpha(0), 255);
  EXPECT_EQ(alpha(img.width / 2), 255);
  EXPECT_LE(alpha(img.width - 1), 2);
  for (int x = 1; x < img.width; ++x) {
    SCOPED_TRACE(x);
    EXPECT_LE(alpha(x), alpha(x - 1));
    EXPECT_LE(alpha(x - 1) - alpha(x), 6);
  }
}

}  // namespace
}  // namespace ss
