/*
 * Checks that the renderer used headless still keeps the handle and text-size rules its callers
 * build on.
 */
#include "engine/render/NullRenderer.h"

#include <gtest/gtest.h>

#include "engine/render/Primitives.h"

namespace ss {
namespace {

TEST(NullRenderer, HandsOutGenerationCheckedHandlesThatGoStaleOnDestroy) {
  NullRenderer renderer;
  const MeshHandle a = renderer.CreateMesh(primitives::Box(), false);
  renderer.DestroyMesh(a);
  const MeshHandle b = renderer.CreateMesh(primitives::Box(), false);
  EXPECT_TRUE(a);
  // The freed slot is handed out again, so the index is the same and only the generation tells the
  // stale handle from the new one.
  EXPECT_EQ(a.index, b.index);
  EXPECT_NE(a, b);
  EXPECT_FALSE(MeshHandle{});
}

TEST(NullRenderer, MeasuresTextLikeTheRealRendererSoLayoutMatchesHeadless) {
  NullRenderer renderer;
  int shortW = 0, longW = 0, h = 0, bigH = 0;
  EXPECT_TRUE(renderer.TextTexture("Hi", 24, Vec4(1.f), &shortW, &h));
  renderer.TextTexture("Hi there, longer", 24, Vec4(1.f), &longW, &h);
  renderer.TextTexture("Hi", 48, Vec4(1.f), nullptr, &bigH);
  EXPECT_GT(shortW, 0);
  EXPECT_GT(longW, shortW);
  EXPECT_GT(bigH, h);
  // shortW still holds the width of "Hi", so the 0 below proves that empty text writes the size as
  // well as returning no texture.
  EXPECT_FALSE(renderer.TextTexture("", 24, Vec4(1.f), &shortW, &h));
  EXPECT_EQ(shortW, 0);
}

}  // namespace
}  // namespace ss
