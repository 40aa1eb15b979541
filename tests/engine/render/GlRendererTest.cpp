#include "engine/render/detail/GlRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/Primitives.h"
#include "engine/render/detail/Window.h"

namespace ss {
namespace {

constexpr int kSize = 256;

struct Rgba {
  int r, g, b, a;
};

// Real frames through SDL's offscreen driver; one window and renderer for the whole suite.
class GlRendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    window_ = Window::Create({"render test", kSize, kSize, true});
    if (window_) renderer_ = GlRenderer::Create();
  }
  static void TearDownTestSuite() {
    renderer_.reset();
    window_.reset();
  }
  void SetUp() override {
    if (!renderer_) GTEST_SKIP() << "no OpenGL 3.3 core context: install libegl1 and libgl1-mesa-dri";
    frame_ = {};
    frame_.clearColor = {0.f, 0.f, 0.5f, 1.f};
    frame_.camera = TopDown(false);
  }
  // Meshes made through Mesh() live until the test ends; the renderer outlives every test.
  void TearDown() override {
    for (MeshHandle m : meshes_) renderer_->DestroyMesh(m);
  }

  static CameraView TopDown(bool orthographic) {
    CameraView camera;
    camera.position = {0.f, 10.f, 0.f};
    camera.rotation = Euler(90.f, 0.f, 0.f);  // looking down, +z is screen up
    camera.orthographic = orthographic;
    return camera;
  }

  MeshHandle Mesh(const MeshData& data, bool dynamic = false) {
    return meshes_.emplace_back(renderer_->CreateMesh(data, dynamic));
  }

  // A top-down orthographic view of full-strength hard shadows from `direction`.
  void ShadowLight(Vec3 direction) {
    frame_.camera = TopDown(true);
    frame_.light.direction = direction;
    frame_.light.shadowStrength = 1.f;
    frame_.light.shadows = ShadowMode::Hard;
  }

  static Material Grey() {
    Material m;
    m.color = {0.8f, 0.8f, 0.8f, 1.f};
    return m;
  }

  // An opaque grey floor `floorSize` across and a grey box of edge `boxSize` centred at `boxAt`.
  struct FloorAndBox {
    MeshHandle floor, box;
  };
  FloorAndBox GreyFloorAndBox(float floorSize, float boxSize, Vec3 boxAt) {
    const FloorAndBox scene{Mesh(primitives::Plane({floorSize, floorSize})),
                            Mesh(primitives::Box(Vec3(boxSize)))};
    frame_.items = {{scene.floor, Grey(), Mat4(1.f), RenderQueue::Opaque},
                    {scene.box, Grey(), glm::translate(Mat4(1.f), boxAt), RenderQueue::Opaque}};
    return scene;
  }

  static Material Unlit(Vec4 color) {
    Material m;
    m.color = color;
    m.unlit = true;
    return m;
  }

  void Draw() {
    renderer_->Render(frame_, kSize, kSize);
    pixels_ = renderer_->ReadPixels(kSize, kSize);
  }

  Rgba At(int x, int y) const {
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * kSize + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  Rgba AtWorld(Vec3 world) const {
    const Vec3 s = WorldToScreenPoint(frame_.camera, world, {kSize, kSize});
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  static void ExpectColor(Rgba got, Rgba want, int tolerance = 2) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
  }

  // Pixels whose red differs by more than 1 between two frames, away from edges in `a`: a pixel counts
  // only where its 3 x 3 neighbourhood in `a` is of one value.
  static int DifferingAwayFromEdges(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int differing = 0;
    for (int y = 1; y + 1 < kSize; ++y)
      for (int x = 1; x + 1 < kSize; ++x) {
        const auto red = [&](int px, int py) { return int(a[(static_cast<size_t>(py) * kSize + px) * 4]); };
        bool flat = true;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) flat = flat && red(x + dx, y + dy) == red(x, y);
        const size_t i = (static_cast<size_t>(y) * kSize + x) * 4;
        differing += flat && std::abs(a[i] - b[i]) > 1;
      }
    return differing;
  }

  static inline std::optional<Window> window_;
  static inline std::unique_ptr<GlRenderer> renderer_;
  RenderFrame frame_;
  std::vector<uint8_t> pixels_;
  std::vector<MeshHandle> meshes_;
};

constexpr Rgba kClear{0, 0, 128, 255};

TEST_F(GlRendererTest, OffscreenWindowHasTheRequestedDrawableSize) {
  EXPECT_TRUE(window_->Offscreen());
  EXPECT_EQ(window_->DrawableSize(), glm::ivec2(kSize, kSize));
  window_->ToggleFullscreen();  // no display: stays windowed, no crash
  EXPECT_FALSE(window_->Fullscreen());
}

TEST_F(GlRendererTest, BoxWhereTheCameraLooksFillsTheCentreAndLeavesTheCornersClear) {
  const MeshHandle box = Mesh(primitives::Box(Vec3(2.f)));
  struct Case {
    const char* name;
    bool unlit;
    Rgba centre;
  } cases[] = {
      {"unlit", true, {204, 51, 0, 255}},
      // Light straight down on the top face: ambient 0.25 + diffuse 0.75 gives the full colour.
      {"lit", false, {204, 51, 0, 255}},
  };
  frame_.light.direction = {0.f, -1.f, 0.f};
  frame_.light.ambient = Vec3(0.25f);
  frame_.light.color = Vec3(0.75f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Material m = Unlit({0.8f, 0.2f, 0.f, 1.f});
    m.unlit = c.unlit;
    frame_.items = {{box, m, Mat4(1.f), RenderQueue::Opaque}};
    Draw();
    ExpectColor(At(kSize / 2, kSize / 2), c.centre);
    for (auto [x, y] : {std::pair{0, 0}, {kSize - 1, 0}, {0, kSize - 1}, {kSize - 1, kSize - 1}})
      ExpectColor(At(x, y), kClear, 0);
  }
  frame_.light.direction = {0.f, 1.f, 0.f};  // from below: the top face only gets ambient
  frame_.items[0].material.unlit = false;
  Draw();
  ExpectColor(At(kSize / 2, kSize / 2), {51, 13, 0, 255});
}

// Mesh variants are compiled when an item first needs one: that first frame already draws it right.
TEST_F(GlRendererTest, AFreshRendererCompilesEachMeshVariantOnItsFirstUseAndDrawsItThatFrame) {
  std::unique_ptr<GlRenderer> fresh = GlRenderer::Create();
  ASSERT_TRUE(fresh);
  const int atStart = fresh->Stats().shaderPrograms;
  const MeshHandle box = fresh->CreateMesh(primitives::Box(Vec3(2.f)), false);
  frame_.light.direction = {0.f, -1.f, 0.f};
  frame_.light.ambient = Vec3(0.25f);
  frame_.light.color = Vec3(0.75f);
  frame_.light.shadows = ShadowMode::Off;
  struct Case {
    const char* name;
    bool unlit;
    ShadowMode shadows;
    int newPrograms;
  } cases[] = {
      {"unlit, built at start", true, ShadowMode::Off, 0},
      {"lit", false, ShadowMode::Off, 1},
      {"lit again", false, ShadowMode::Off, 0},
      {"lit and shadowed", false, ShadowMode::Hard, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = fresh->Stats().shaderPrograms;
    Material m = Unlit({0.8f, 0.2f, 0.f, 1.f});
    m.unlit = c.unlit;
    frame_.light.shadows = c.shadows;
    frame_.items = {{box, m, Mat4(1.f), RenderQueue::Opaque}};
    fresh->Render(frame_, kSize, kSize);
    pixels_ = fresh->ReadPixels(kSize, kSize);
    EXPECT_EQ(fresh->Stats().shaderPrograms, before + c.newPrograms);
    ExpectColor(At(kSize / 2, kSize / 2), {204, 51, 0, 255});
  }
  EXPECT_LT(fresh->Stats().shaderPrograms, atStart + 4) << "variants nothing drew are never compiled";
  fresh->DestroyMesh(box);
}

// The round and radial masks are compiled when a frame first needs one, and that frame already shows it.
TEST_F(GlRendererTest, AFreshRendererCompilesEachStreamMaskOnItsFirstUseAndDrawsItThatFrame) {
  std::unique_ptr<GlRenderer> fresh = GlRenderer::Create();
  ASSERT_TRUE(fresh);
  frame_.camera = TopDown(true);
  UiQuad quad;
  quad.rect = {28.f, 28.f, 200.f, 200.f};
  quad.color = {1.f, 1.f, 1.f, 1.f};
  ParticleBatch dot;
  dot.particles = {{{0.f, 0.5f, 0.f}, 4.f, {1.f, 0.f, 0.f, 1.f}}};
  struct Case {
    const char* name;
    float fill;
    bool particle;
    int newPrograms;
    Rgba topRight, bottomLeft;  // quadrant centres of the quad
  } cases[] = {
      {"plain quad, built at start", 1.f, false, 0, {255, 255, 255, 255}, {255, 255, 255, 255}},
      {"half radial fill", 0.5f, false, 1, {255, 255, 255, 255}, kClear},
      {"half radial fill again", 0.5f, false, 0, {255, 255, 255, 255}, kClear},
      {"round particle", 1.f, true, 1, kClear, kClear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = fresh->Stats().shaderPrograms;
    quad.fill = c.fill;
    frame_.ui = {};
    frame_.particles = {};
    if (c.particle)
      frame_.particles = {dot};
    else
      frame_.ui = {quad};
    fresh->Render(frame_, kSize, kSize);
    pixels_ = fresh->ReadPixels(kSize, kSize);
    EXPECT_EQ(fresh->Stats().shaderPrograms, before + c.newPrograms);
    ExpectColor(At(178, 78), c.topRight, 0);
    ExpectColor(At(78, 178), c.bottomLeft, 0);
    if (c.particle) ExpectColor(AtWorld({0.f, 0.f, 0.f}), {255, 0, 0, 255}, 0);
  }
}

// Light from +x on a sphere seen from above grows steadily across it, and a box's top is one flat tone: a
// renderer that lit a rounded mesh one value per triangle would show its facets as steps.
TEST_F(GlRendererTest, RoundMeshesAreLitSmoothlyAndFacetedOnesPerFace) {
  frame_.camera = TopDown(true);
  frame_.light.ambient = Vec3(0.f);
  frame_.light.color = Vec3(1.f);
  struct Case {
    const char* name;
    MeshData mesh;
    Vec3 light;
    int minTones, maxTones;  // along the row from the centre to the right
  } cases[] = {
      {"sphere", primitives::Sphere(4.f, 16), {-1.f, 0.f, 0.f}, 60, kSize},
      {"box", primitives::Box(Vec3(8.f)), {-1.f, -2.f, 0.f}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Material white;
    white.color = Vec4(1.f);
    frame_.items = {{Mesh(c.mesh), white, Mat4(1.f), RenderQueue::Opaque}};
    frame_.light.direction = c.light;
    Draw();
    std::set<int> tones;
    for (int x = kSize / 2 + 4; x < kSize * 7 / 8; ++x) tones.insert(At(x, kSize / 2).r);
    EXPECT_GE(static_cast<int>(tones.size()), c.minTones);
    EXPECT_LE(static_cast<int>(tones.size()), c.maxTones);
  }
}

TEST_F(GlRendererTest, ObjectsAppearOnTheSideTheyLieOnRelativeToTheCamera) {
  const MeshHandle box = Mesh(primitives::Box(Vec3(1.f)));
  CameraView ahead;  // at eye height looking along +z
  ahead.position = {0.f, 1.f, -10.f};
  struct Case {
    const char* name;
    CameraView camera;
    Vec3 boxAt;
    int right, down;  // expected side of the screen centre: -1, 0 or +1
  } cases[] = {
      {"top-down, +x is right", TopDown(false), {3.f, 0.f, 0.f}, 1, 0},
      {"top-down, +z is up", TopDown(false), {0.f, 0.f, 3.f}, 0, -1},
      {"looking ahead, +x is right", ahead, {3.f, 1.f, 0.f}, 1, 0},
      {"looking ahead, +y is up", ahead, {0.f, 3.f, 0.f}, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame_.camera = c.camera;
    frame_.items = {{box, Unlit({1, 1, 0, 1}), glm::translate(Mat4(1.f), c.boxAt), RenderQueue::Opaque}};
    Draw();
    Vec2 sum(0.f);
    int count = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (At(x, y).r == 255) {
          sum += Vec2(x + 0.5f, y + 0.5f);
          ++count;
        }
    ASSERT_GT(count, 100);
    const Vec2 offset = sum / float(count) - Vec2(kSize / 2.f);
    const auto side = [](float v) { return v > 20.f ? 1 : v < -20.f ? -1 : std::abs(v) < 2.f ? 0 : 9; };
    EXPECT_EQ(side(offset.x), c.right) << offset.x;
    EXPECT_EQ(side(offset.y), c.down) << offset.y;
  }
}

TEST_F(GlRendererTest, TextLabelChangesPixelsInsideItsRectOnly) {
  frame_.clearColor = {0.f, 0.f, 0.f, 1.f};
  UiText label;
  label.text = "Hello 42";
  label.pixelSize = 28;
  label.rect = {30.f, 50.f, 200.f, 40.f};
  label.alignment = {0.f, 0.f};
  frame_.ui = {label};
  Draw();
  int w = 0, h = 0;
  ASSERT_TRUE(renderer_->TextTexture(label.text, label.pixelSize, label.color, &w, &h));
  ASSERT_GT(w, 40);
  ASSERT_GT(h, 15);
  int inside = 0, outside = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const Rgba p = At(x, y);
      const bool lit = p.r + p.g + p.b > 0;
      const bool inRect = x >= 30 && x < 30 + w && y >= 50 && y < 50 + h;
      (inRect ? inside : outside) += lit;
    }
  EXPECT_GT(inside, w * h / 10) << "glyphs should cover a good part of their box";
  EXPECT_LT(inside, w * h * 9 / 10) << "a label is glyphs on a clear background, not a filled box";
  EXPECT_EQ(outside, 0);
}

TEST_F(GlRendererTest, UnchangedTextIsRasterisedOnceAndUnusedTextIsEvicted) {
  UiText label;
  label.text = "Cached label";
  label.rect = {0.f, 0.f, 256.f, 64.f};
  frame_.ui = {label};
  const int before = renderer_->Stats().textUploads;
  for (int i = 0; i < 5; ++i) Draw();
  EXPECT_EQ(renderer_->Stats().textUploads, before + 1);
  std::get<UiText>(frame_.ui[0]).color = {1.f, 0.f, 0.f, 0.3f};  // new colour: new texture
  std::get<UiText>(frame_.ui[0]).opacity = 0.5f;                 // alpha and opacity: same texture
  Draw();
  Draw();
  EXPECT_EQ(renderer_->Stats().textUploads, before + 2);
  EXPECT_GE(renderer_->Stats().cachedTexts, 2);
  frame_.ui.clear();
  for (int i = 0; i < GlRendererSettings{}.textCacheFrames + 2; ++i) Draw();
  EXPECT_EQ(renderer_->Stats().cachedTexts, 0);
}

TEST_F(GlRendererTest, TextTextureDrawnThroughAQuadStaysCachedAndReadable) {
  frame_.clearColor = {0.f, 0.f, 0.f, 1.f};
  int w = 0, h = 0;
  const TextureHandle text = renderer_->TextTexture("Score", 32, Vec4(1.f), &w, &h, true);
  ASSERT_TRUE(text);
  UiQuad quad;
  quad.rect = {10.f, 10.f, float(w), float(h)};
  quad.texture = text;
  frame_.ui = {quad};
  const int uploads = renderer_->Stats().textUploads;
  for (int i = 0; i < 2 * GlRendererSettings{}.textCacheFrames; ++i) Draw();
  EXPECT_EQ(renderer_->Stats().textUploads, uploads);
  int lit = 0;
  for (int y = 10; y < 10 + h; ++y)
    for (int x = 10; x < 10 + w; ++x) lit += At(x, y).r > 128;
  EXPECT_GT(lit, w * h / 10);
  EXPECT_LT(lit, w * h * 9 / 10) << "a stale handle would draw a filled white box";
  // A text texture destroyed by hand is rasterised afresh on the next request.
  renderer_->DestroyTexture(text);
  EXPECT_TRUE(renderer_->TextTexture("Score", 32, Vec4(1.f), &w, &h, true));
  EXPECT_EQ(renderer_->Stats().textUploads, uploads + 1);
}

TEST_F(GlRendererTest, UiQuadOpacityBlendsWithWhatIsBehindIt) {
  struct Case {
    float opacity, alpha;
    Rgba want;      // white over the blue clear colour
    int drawCalls;  // a quad faded out entirely costs no pixels
  } cases[] = {
      {0.5f, 1.f, {128, 128, 191, 255}, 1},
      {1.f, 0.5f, {128, 128, 191, 255}, 1},
      {0.5f, 0.5f, {64, 64, 160, 255}, 1},
      {0.f, 1.f, kClear, 0},
      {1.f, 0.f, kClear, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opacity * 10 + c.alpha);
    UiQuad quad;
    quad.rect = {64.f, 64.f, 128.f, 128.f};
    quad.color = {1.f, 1.f, 1.f, c.alpha};
    quad.opacity = c.opacity;
    frame_.ui = {quad};
    Draw();
    ExpectColor(At(128, 128), c.want, 3);
    ExpectColor(At(32, 32), kClear, 0);
    EXPECT_EQ(renderer_->Stats().drawCalls, c.drawCalls);
  }
}

TEST_F(GlRendererTest, LaterUiElementsPaintOverEarlierOnes) {
  UiQuad red, green;
  red.rect = {40.f, 40.f, 100.f, 100.f};
  red.color = {1.f, 0.f, 0.f, 1.f};
  green.rect = {90.f, 90.f, 100.f, 100.f};
  green.color = {0.f, 1.f, 0.f, 1.f};
  frame_.ui = {red, green};
  Draw();
  ExpectColor(At(115, 115), {0, 255, 0, 255});
  frame_.ui = {green, red};
  Draw();
  ExpectColor(At(115, 115), {255, 0, 0, 255});
  ExpectColor(At(60, 60), {255, 0, 0, 255});
  ExpectColor(At(170, 170), {0, 255, 0, 255});
}

TEST_F(GlRendererTest, RadialFillCoversQuartersClockwiseFromTheTop) {
  // Quadrant centres of the quad at (28, 28)-(228, 228): top-right, bottom-right, bottom-left, top-left.
  const std::pair<int, int> quadrants[4] = {{178, 78}, {178, 178}, {78, 178}, {78, 78}};
  struct Case {
    float fill;
    int shown;  // how many quadrants clockwise from the top are filled
  } cases[] = {{0.f, 0}, {0.25f, 1}, {0.5f, 2}, {0.75f, 3}, {1.f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    UiQuad quad;
    quad.rect = {28.f, 28.f, 200.f, 200.f};
    quad.color = {1.f, 1.f, 1.f, 1.f};
    quad.fill = c.fill;
    frame_.ui = {quad};
    Draw();
    for (int q = 0; q < 4; ++q) {
      SCOPED_TRACE(q);
      ExpectColor(At(quadrants[q].first, quadrants[q].second),
                  q < c.shown ? Rgba{255, 255, 255, 255} : kClear, 0);
    }
  }
}

TEST_F(GlRendererTest, FloorDecalDrawsOverTheFloorWithoutZFighting) {
  const MeshHandle floor = Mesh(primitives::Plane({200.f, 200.f}));
  const MeshHandle decal = Mesh(primitives::Plane({6.f, 6.f}));
  // A low, distant camera makes depth precision poorest.
  frame_.camera.position = {0.f, 5.f, -20.f};
  frame_.camera.rotation = LookRotation(Vec3(0.f, -5.f, 20.f));
  for (float height : {0.02f, 0.f}) {
    SCOPED_TRACE(height);
    Material cone = Unlit({1.f, 0.f, 0.f, 1.f});
    frame_.items = {{decal, cone, glm::translate(Mat4(1.f), {0.f, height, 0.f}), RenderQueue::FloorDecal},
                    {floor, Unlit({0.f, 1.f, 0.f, 1.f}), Mat4(1.f), RenderQueue::Opaque}};
    Draw();
    int wrong = 0;
    for (float x = -2.4f; x <= 2.4f; x += 0.2f)
      for (float z = -2.4f; z <= 2.4f; z += 0.2f) {
        const Rgba p = AtWorld({x, 0.f, z});
        wrong += !(p.r > 250 && p.g < 5);
      }
    EXPECT_EQ(wrong, 0);
    ExpectColor(AtWorld({5.f, 0.f, 0.f}), {0, 255, 0, 255}, 0);
  }
  // Half-transparent decals blend over the floor.
  frame_.items[0].material.color.a = 0.5f;
  Draw();
  ExpectColor(AtWorld({0.f, 0.f, 0.f}), {128, 128, 0, 255}, 3);
}

MeshData Triangle(float x0) {
  MeshData mesh;  // no normals or uvs: the renderer fills them in
  mesh.positions = {{x0, 0.f, -1.f}, {x0 + 0.5f, 0.f, 1.f}, {x0 + 1.f, 0.f, -1.f}};
  mesh.indices = {0, 1, 2};
  return mesh;
}

TEST_F(GlRendererTest, UpdatedDynamicMeshDrawsItsNewShape) {
  const MeshHandle fan = Mesh(Triangle(-3.f), true);
  frame_.items = {{fan, Unlit({1.f, 1.f, 1.f, 1.f}), Mat4(1.f), RenderQueue::Opaque}};
  Draw();
  ExpectColor(AtWorld({-2.5f, 0.f, 0.f}), {255, 255, 255, 255}, 0);
  ExpectColor(AtWorld({2.5f, 0.f, 0.f}), kClear, 0);
  const int uploads = renderer_->Stats().meshUploads;
  renderer_->UpdateMesh(fan, Triangle(2.f));
  Draw();
  EXPECT_EQ(renderer_->Stats().meshUploads, uploads + 1);
  ExpectColor(AtWorld({-2.5f, 0.f, 0.f}), kClear, 0);
  ExpectColor(AtWorld({2.5f, 0.f, 0.f}), {255, 255, 255, 255}, 0);
}

TEST_F(GlRendererTest, StaleAndBrokenMeshesDrawNothing) {
  const MeshHandle old = Mesh(primitives::Box(Vec3(4.f)));
  renderer_->DestroyMesh(old);
  const MeshHandle reused = Mesh(primitives::Box(Vec3(4.f)));  // takes the freed slot
  EXPECT_EQ(reused.index, old.index);
  MeshData broken = primitives::Box(Vec3(4.f));
  broken.indices.back() = 999;
  Log::Clear();
  const MeshHandle bad = Mesh(broken);
  EXPECT_TRUE(Log::Contains("indices"));
  for (MeshHandle h : {old, bad, MeshHandle{}}) {
    frame_.items = {{h, Unlit({1, 1, 1, 1}), Mat4(1.f), RenderQueue::Opaque}};
    Draw();
    ExpectColor(At(kSize / 2, kSize / 2), kClear, 0);
  }
  renderer_->DestroyMesh(old);  // a second destroy of a stale handle is harmless
}

TEST_F(GlRendererTest, ShadowsDarkenTheFloorUnderACasterAndNowhereElse) {
  ShadowLight({1.f, -1.f, 0.f});  // the shadow of a box at height 2 falls 2 units towards +x
  GreyFloorAndBox(30.f, 1.5f, {0.f, 2.f, 0.f});
  frame_.light.shadows = ShadowMode::Off;
  Draw();
  const std::vector<uint8_t> unshadowed = pixels_;
  const Rgba litShadowSpot = AtWorld({2.f, 0.f, 0.f});
  for (ShadowMode mode : {ShadowMode::Hard, ShadowMode::Filtered}) {
    SCOPED_TRACE(static_cast<int>(mode));
    frame_.light.shadows = mode;
    Draw();
    const Rgba shadowed = AtWorld({2.f, 0.f, 0.f});
    EXPECT_LT(shadowed.r, litShadowSpot.r - 60);
    EXPECT_NEAR(shadowed.r, int(0.8f * 0.35f * 255), 2) << "full-strength shadow leaves ambient only";
    // No acne: the floor away from the shadow and the lit box top look as without shadows.
    int differing = 0;
    for (Vec3 p : {Vec3(-3.f, 0.f, 0.f), Vec3(0.f, 0.f, 3.f), Vec3(-4.f, 0.f, -4.f), Vec3(4.f, 0.f, 4.f),
                   Vec3(5.f, 0.f, 0.f), Vec3(0.f, 2.75f, 0.f)}) {
      const Vec3 s = WorldToScreenPoint(frame_.camera, p, {kSize, kSize});
      const size_t i = (static_cast<size_t>(s.y) * kSize + static_cast<size_t>(s.x)) * 4;
      differing += std::abs(pixels_[i] - unshadowed[i]) > 2;
    }
    EXPECT_EQ(differing, 0);
  }
}

// The view shows x and z in [-5, 5]. A box just past its left edge is not drawn, yet its shadow falls into
// the view; a box far away costs neither pass a draw call.
TEST_F(GlRendererTest, ItemsOutOfViewAreNotDrawnButStillCastTheirShadowsIntoIt) {
  ShadowLight({1.f, -1.f, 0.f});
  const MeshHandle box = GreyFloorAndBox(30.f, 1.5f, {-6.5f, 2.f, 0.f}).box;
  Draw();
  const int drawn = renderer_->Stats().drawCalls;
  EXPECT_NEAR(AtWorld({-4.5f, 0.f, 0.f}).r, int(0.8f * 0.35f * 255), 2)
      << "the shadow of the box out of view";
  EXPECT_GT(AtWorld({0.f, 0.f, 0.f}).r, 150) << "lit floor";
  frame_.items.push_back({box, Grey(), glm::translate(Mat4(1.f), {40.f, 2.f, 40.f}), RenderQueue::Opaque});
  frame_.items.push_back({box, Unlit({1.f, 0.f, 0.f, 1.f}), glm::translate(Mat4(1.f), {0.f, 2.f, -60.f}),
                          RenderQueue::Transparent});
  Draw();
  EXPECT_EQ(renderer_->Stats().drawCalls, drawn) << "far boxes are drawn in no pass";
}

// A portrait view sees a tall strip of floor: the shadow map covers that strip at the density of a square
// map fitted to the screen, in about half the texels, and a caster at the top of the strip still shadows.
TEST_F(GlRendererTest, ShadowMapHugsAPortraitViewAndStillShadowsItsEdges) {
  ShadowLight({0.35f, -1.f, 0.45f});
  frame_.camera.orthographicSize = 10.f;  // x in [-5, 5], z in [-10, 10] on a 128 x 256 view
  GreyFloorAndBox(60.f, 1.f, {3.f, 1.5f, 8.f});
  renderer_->Render(frame_, kSize / 2, kSize);
  EXPECT_GT(renderer_->Stats().shadowTexels, 0);
  EXPECT_LT(renderer_->Stats().shadowTexels, kSize * kSize * 6 / 10) << "a square map would hold 256 x 256";
  pixels_ = renderer_->ReadPixels(kSize / 2, kSize);
  // The box spans heights 1 to 2, so its shadow lies 0.35 to 0.7 units towards +x and 0.45 to 0.9 towards +z.
  const Vec3 s = WorldToScreenPoint(frame_.camera, {3.9f, 0.f, 9.1f}, {kSize / 2, kSize});
  const uint8_t* p = &pixels_[(static_cast<size_t>(s.y) * (kSize / 2) + static_cast<size_t>(s.x)) * 4];
  EXPECT_NEAR(p[0], int(0.8f * 0.35f * 255), 3) << "shadow near the top edge of the view";
}

// The light's own region ends at x = 2 and a box above the floor straddles that edge: past the map the floor
// is lit, not streaked with the edge's shadow.
TEST_F(GlRendererTest, FloorPastTheShadowRegionIsLitEvenWhereACasterTouchesItsEdge) {
  ShadowLight({0.f, -1.f, 0.f});
  frame_.light.shadowCenter = Vec3(0.f);
  frame_.light.shadowRadius = 2.f;
  GreyFloorAndBox(30.f, 1.f, {2.f, 1.5f, 0.f});
  Draw();
  const int lit = int(0.8f * (0.35f + 0.85f) * 255);
  EXPECT_NEAR(AtWorld({3.5f, 0.f, 0.f}).r, lit, 3) << "beyond the region, in line with the box";
  EXPECT_NEAR(AtWorld({0.f, 0.f, 0.f}).r, lit, 3) << "inside the region, no caster";
}

// Static casters are drawn once into a kept map and the moving ones flattened onto the floor; the picture
// must be the one a renderer drawing every caster into a fresh map makes, while the camera follows, a
// figure moves and a static box is moved, but for a pixel's rounding on the figure's shadow edge (texels
// against exact outlines). Frames that keep the map skip the static casters' draws.
TEST_F(GlRendererTest, KeptStaticShadowsMatchFreshOnesWhileTheCameraAndCastersMove) {
  ShadowLight({1.f, -1.f, 0.5f});
  const FloorAndBox scene = GreyFloorAndBox(60.f, 1.5f, {0.f, 2.f, 0.f});
  frame_.items.push_back({scene.box, Grey(), Mat4(1.f), RenderQueue::Opaque});  // the moving figure
  // A perspective view's reach on the floor wobbles in its last bits as the camera moves; the kept map
  // must survive that.
  struct Step {
    const char* name;
    bool perspective;
    float cameraX, staticBoxX, figureZ;
    bool redrawsKeptMap;
  } steps[] = {
      {"first frame", false, 0.f, 0.f, 2.f, true},
      {"camera follows a little", false, 0.4f, 0.f, 2.f, false},
      {"figure moves", false, 0.4f, 0.f, -2.5f, false},
      {"static box moved", false, 0.4f, -2.f, -2.5f, true},
      {"camera walks far", false, 12.f, -2.f, -2.5f, true},
      {"perspective view", true, 0.4f, -2.f, -2.5f, true},
      {"perspective camera follows a little", true, 0.77f, -2.f, -2.5f, false},
      {"and a little more", true, 1.13f, -2.f, -2.5f, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    frame_.camera.orthographic = !step.perspective;
    frame_.camera.position.x = step.cameraX;
    frame_.items[1].model = glm::translate(Mat4(1.f), {step.staticBoxX, 2.f, 0.f});
    frame_.items[2].model = glm::translate(Mat4(1.f), {step.cameraX + 1.f, 1.f, step.figureZ});
    for (int i : {0, 1}) frame_.items[i].isStatic = false;
    Draw();
    const std::vector<uint8_t> fresh = pixels_;
    const int freshDraws = renderer_->Stats().drawCalls;
    for (int i : {0, 1}) frame_.items[i].isStatic = true;
    Draw();
    EXPECT_LE(DifferingAwayFromEdges(fresh, pixels_), 8);
    if (step.redrawsKeptMap)
      EXPECT_GE(renderer_->Stats().drawCalls, freshDraws);
    else
      EXPECT_EQ(renderer_->Stats().drawCalls, freshDraws - 2)
          << "the floor and box are not drawn again, the figure once onto the floor";
  }
}

// A while after a screen with static casters gives way to one without, or back, the maps of the other kind
// give back their texels: the renderer holds what a fresh one showing only the last screen holds, and draws
// the same.
TEST_F(GlRendererTest, ShadowMapsOfTheKindNotInUseHoldNoTexels) {
  ShadowLight({1.f, -1.f, 0.5f});
  struct Case {
    const char* name;
    std::vector<bool> staticScreens;  // the screens shown in turn, each for a second
  } cases[] = {
      {"static casters after none", {false, true}},
      {"none after static casters", {true, false}},
      {"static casters again", {true, false, true}},
  };
  const auto show = [&](GlRenderer& renderer, const std::vector<bool>& screens) {
    const MeshHandle floor = renderer.CreateMesh(primitives::Plane({60.f, 60.f}), false);
    const MeshHandle box = renderer.CreateMesh(primitives::Box(Vec3(1.5f)), false);
    for (bool isStatic : screens) {
      frame_.items = {
          {floor, Grey(), Mat4(1.f), RenderQueue::Opaque, isStatic},
          {box, Grey(), glm::translate(Mat4(1.f), {0.f, 2.f, 0.f}), RenderQueue::Opaque, isStatic}};
      for (int i = 0; i < 60; ++i) renderer.Render(frame_, kSize, kSize);
    }
    renderer.DestroyMesh(floor);
    renderer.DestroyMesh(box);
    return std::pair{renderer.Stats().shadowMapTexels, renderer.ReadPixels(kSize, kSize)};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<GlRenderer> travelled = GlRenderer::Create(), fresh = GlRenderer::Create();
    ASSERT_TRUE(travelled && fresh);
    const auto [heldAfterTravel, travelledPixels] = show(*travelled, c.staticScreens);
    const auto [heldFresh, freshPixels] = show(*fresh, {c.staticScreens.back()});
    EXPECT_GT(heldFresh, 0);
    EXPECT_EQ(heldAfterTravel, heldFresh);
    EXPECT_EQ(DifferingAwayFromEdges(freshPixels, travelledPixels), 0);
  }
}

// A figure of two overlapping boxes beside a static wall, lit from +x: its shadow darkens the floor once
// where the boxes' shadows overlap, as deep as a wall's shadow; inside the wall's shadow the floor stays as
// the wall alone leaves it; and it lies on the floor only, not over the low crate it falls across.
TEST_F(GlRendererTest, AMovingFiguresShadowDarkensTheFloorOnceAndOnlyTheFloor) {
  ShadowLight({1.f, -1.f, 0.f});
  const MeshHandle floor = Mesh(primitives::Plane({30.f, 30.f}));
  const MeshHandle box = Mesh(primitives::Box(Vec3(1.f)));
  const auto at = [](Vec3 p, Vec3 size) { return glm::scale(glm::translate(Mat4(1.f), p), size); };
  frame_.items = {
      {floor, Grey(), Mat4(1.f), RenderQueue::Opaque, true},
      {box, Grey(), at({-3.f, 1.f, -2.f}, {1.f, 2.f, 1.f}), RenderQueue::Opaque, true},  // wall
      {box, Grey(), at({3.f, 0.1f, 2.f}, {1.f, 0.2f, 1.f}), RenderQueue::Opaque, true},  // low crate
      {box, Grey(), at({-3.f, 1.f, 0.f}, {0.6f, 2.f, 0.6f}), RenderQueue::Opaque},       // figure, twice
      {box, Grey(), at({-3.f, 1.2f, 0.f}, {0.8f, 0.6f, 0.8f}), RenderQueue::Opaque},
      {box, Grey(), at({1.5f, 1.f, 2.f}, {0.6f, 2.f, 0.6f}), RenderQueue::Opaque},  // a figure by the crate
  };
  Draw();
  const int shadowed = int(0.8f * 0.35f * 255);
  EXPECT_NEAR(AtWorld({-1.7f, 0.f, -2.f}).r, shadowed, 2) << "the wall's shadow";
  EXPECT_NEAR(AtWorld({-1.6f, 0.f, 0.f}).r, shadowed, 2) << "the figure's shadow, where its parts overlap";
  EXPECT_NEAR(AtWorld({-1.2f, 0.f, 0.f}).r, shadowed, 2) << "the figure's shadow, one part";
  frame_.items[3].model = at({-2.6f, 1.f, -2.f}, {0.6f, 2.f, 0.6f});  // into the wall's shadow
  frame_.items[4].model = at({-2.6f, 1.2f, -2.f}, {0.8f, 0.6f, 0.8f});
  Draw();
  EXPECT_NEAR(AtWorld({-1.4f, 0.f, -2.f}).r, shadowed, 2) << "a shadow within a shadow is no darker";
  EXPECT_NEAR(AtWorld({3.f, 0.2f, 2.f}).r, AtWorld({0.f, 0.f, 4.f}).r, 2)
      << "the crate top the figure's shadow falls across is as lit as open floor";
  EXPECT_NEAR(AtWorld({3.7f, 0.f, 2.f}).r, shadowed, 2) << "the shadow goes on past the crate";
}

TEST_F(GlRendererTest, LineTextureRunsAlongTheLineAndScrollsWithItsOffset) {
  const uint8_t stripes[8] = {255, 0, 0, 255, 0, 255, 0, 255};  // red, green
  const TextureHandle texture = renderer_->CreateTexture(2, 1, stripes, true, false);
  frame_.camera = TopDown(true);
  LineStrip line;
  line.points = {{-4.f, 0.1f, 0.f}, {0.f, 0.1f, 0.f}, {4.f, 0.1f, 0.f}};
  line.width = 1.f;
  line.material.texture = texture;
  line.material.textureScale = {0.5f, 1.f};  // one red-green repeat per 2 units
  struct Case {
    float offset;
    Rgba first, second;  // at 0.5 and 1.5 units along
  } cases[] = {{0.f, {255, 0, 0, 255}, {0, 255, 0, 255}}, {0.5f, {0, 255, 0, 255}, {255, 0, 0, 255}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    line.material.textureOffset = {c.offset, 0.f};
    frame_.lines = {line};
    Draw();
    ExpectColor(AtWorld({-3.5f, 0.f, 0.f}), c.first, 0);
    ExpectColor(AtWorld({-2.5f, 0.f, 0.f}), c.second, 0);
    ExpectColor(AtWorld({0.5f, 0.f, 0.3f}), c.first, 0);  // past the bend u keeps growing
    ExpectColor(AtWorld({-3.5f, 0.f, 0.8f}), kClear, 0);  // outside the ribbon's width
  }
  renderer_->DestroyTexture(texture);
}

TEST_F(GlRendererTest, ParticlesAreRoundBillboardsBlendedAlphaOrAdditive) {
  frame_.camera = TopDown(true);
  frame_.clearColor = {0.2f, 0.2f, 0.2f, 1.f};
  struct Case {
    ParticleBlend blend;
    int red;
  } cases[] = {{ParticleBlend::Alpha, 153}, {ParticleBlend::Additive, 178}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.blend));
    ParticleBatch batch;
    batch.blend = c.blend;
    batch.particles = {{{0.f, 0.5f, 0.f}, 4.f, {1.f, 0.f, 0.f, 0.5f}}};
    frame_.particles = {batch};
    Draw();
    EXPECT_NEAR(AtWorld({0.f, 0.f, 0.f}).r, c.red, 3);
    ExpectColor(AtWorld({1.9f, 0.f, 1.9f}), {51, 51, 51, 255}, 1);  // square's corner, outside the dot
  }
}

// Software GL keeps a copy of its whole rasteriser state for every switch of a frame in flight, so opaque
// items of one texture are drawn together however their depths interleave with another's, and nearer items
// still cover farther ones.
TEST_F(GlRendererTest, OpaqueItemsSwitchTextureOncePerTextureWhateverTheirDepths) {
  const uint8_t red[4] = {255, 0, 0, 255}, green[4] = {0, 255, 0, 255};
  const TextureHandle textures[2] = {renderer_->CreateTexture(1, 1, red, true, false),
                                     renderer_->CreateTexture(1, 1, green, true, false)};
  const MeshHandle box = Mesh(primitives::Box(Vec3(1.f)));
  frame_.items.clear();
  for (int k = 0; k < 6; ++k) {  // heights 0 .. 5 under the camera, textures taking turns
    Material m = Unlit({1.f, 1.f, 1.f, 1.f});
    m.texture = textures[k % 2];
    frame_.items.push_back(
        {box, m, glm::translate(Mat4(1.f), {k * 1.2f - 3.f, k * 1.f, 0.f}), RenderQueue::Opaque});
  }
  Material cover = Unlit({1.f, 1.f, 1.f, 1.f});  // a green slab over the first, red box
  cover.texture = textures[1];
  frame_.items.push_back({box, cover,
                          glm::translate(glm::scale(Mat4(1.f), {1.f, 0.1f, 1.f}), {-3.f, 10.f, 0.f}),
                          RenderQueue::Opaque});
  Draw();
  EXPECT_EQ(renderer_->Stats().stateSwitches, 2);
  ExpectColor(AtWorld({-3.f, 1.f, 0.f}), {0, 255, 0, 255}, 0);
  ExpectColor(AtWorld({-1.8f, 1.5f, 0.f}), {0, 255, 0, 255}, 0);
  ExpectColor(AtWorld({-0.6f, 2.5f, 0.f}), {255, 0, 0, 255}, 0);
  for (TextureHandle t : textures) renderer_->DestroyTexture(t);
}

TEST_F(GlRendererTest, TransparentMeshesBlendBackToFrontWhateverTheSubmissionOrder) {
  const MeshHandle quad = Mesh(primitives::Plane({4.f, 4.f}));
  frame_.camera = TopDown(false);
  Material red = Unlit({1.f, 0.f, 0.f, 0.5f}), green = Unlit({0.f, 1.f, 0.f, 0.5f});
  red.transparent = green.transparent = true;
  const DrawItem nearGreen{quad, green, glm::translate(Mat4(1.f), {0.f, 2.f, 0.f}), RenderQueue::Opaque};
  const DrawItem farRed{quad, red, glm::translate(Mat4(1.f), {0.f, 1.f, 0.f}), RenderQueue::Transparent};
  for (bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst);
    frame_.items =
        nearFirst ? std::vector<DrawItem>{nearGreen, farRed} : std::vector<DrawItem>{farRed, nearGreen};
    Draw();
    ExpectColor(At(kSize / 2, kSize / 2), {64, 128, 32, 255}, 3);  // green last over red over blue
  }
}

TEST_F(GlRendererTest, MeshTextureOffsetAndScaleMoveTheImage) {
  const uint8_t stripes[8] = {255, 0, 0, 255, 0, 255, 0, 255};  // red | green across u
  const TextureHandle texture = renderer_->CreateTexture(2, 1, stripes, true, false);
  const MeshHandle plane = Mesh(primitives::Plane({8.f, 8.f}));
  frame_.camera = TopDown(true);
  Material m = Unlit({1.f, 1.f, 1.f, 1.f});
  m.texture = texture;
  frame_.items = {{plane, m, Mat4(1.f), RenderQueue::Opaque}};
  Draw();
  ExpectColor(AtWorld({-2.f, 0.f, 0.f}), {255, 0, 0, 255}, 0);
  ExpectColor(AtWorld({2.f, 0.f, 0.f}), {0, 255, 0, 255}, 0);
  frame_.items[0].material.textureOffset = {0.5f, 0.f};
  Draw();
  ExpectColor(AtWorld({-2.f, 0.f, 0.f}), {0, 255, 0, 255}, 0);
  frame_.items[0].material.textureOffset = {0.f, 0.f};
  frame_.items[0].material.textureScale = {2.f, 1.f};  // two repeats: red, green, red, green
  Draw();
  ExpectColor(AtWorld({-3.f, 0.f, 0.f}), {255, 0, 0, 255}, 0);
  ExpectColor(AtWorld({-1.f, 0.f, 0.f}), {0, 255, 0, 255}, 0);
  ExpectColor(AtWorld({1.f, 0.f, 0.f}), {255, 0, 0, 255}, 0);
  renderer_->DestroyTexture(texture);
}

TEST_F(GlRendererTest, SavePngWritesTheFramePixelsTopRowFirst) {
  UiQuad top;
  top.rect = {0.f, 0.f, float(kSize), 20.f};
  top.color = {1.f, 0.f, 0.f, 1.f};
  frame_.ui = {top};
  Draw();
  const std::string path = ::testing::TempDir() + "render_test_frame.png";
  ASSERT_TRUE(renderer_->SavePng(path, kSize, kSize));
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, kSize);
  EXPECT_EQ(rgba->h, kSize);
  const auto* p = static_cast<const uint8_t*>(rgba->pixels);
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(p[2], 0);
  const uint8_t* bottom = p + static_cast<size_t>(kSize - 1) * rgba->pitch;
  EXPECT_EQ(bottom[0], 0);
  EXPECT_EQ(bottom[2], 128);
  SDL_FreeSurface(rgba);
  std::remove(path.c_str());
  EXPECT_FALSE(renderer_->SavePng("/nonexistent-dir/x.png", kSize, kSize));
}

}  // namespace
}  // namespace ss
