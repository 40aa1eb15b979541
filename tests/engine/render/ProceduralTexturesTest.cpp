#include "engine/render/ProceduralTextures.h"

#include <gtest/gtest.h>

namespace ss {
namespace {

// Surface patterns tile the floor and walls and are drawn texel for texel; shapes with soft edges and
// gradients must be filtered or they band.
TEST(ProceduralTextures, SurfacePatternsTileCrispAndSoftShapesAreFiltered) {
  struct Case {
    const char* name;
    bool repeat, smooth;
  } cases[] = {
      {"tiles", true, false},   {"planks", true, false}, {"pavers", true, false},  {"bricks", true, false},
      {"carpet", true, false},  {"leaves", true, false}, {"stripes", true, true},  {"soft", false, true},
      {"conefade", false, true}, {"vignette", false, true}, {"rounded", false, true}, {"ring", false, true},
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

}  // namespace
}  // namespace ss
