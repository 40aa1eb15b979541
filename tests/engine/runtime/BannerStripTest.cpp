/*
 * Runs SceneRenderer::Collect against a renderer that draws nothing, and checks what lands in the
 * RenderFrame and which texture calls are made. The tests reuse one frame over several Collect
 * calls, so they also show that a frame is filled afresh and keeps nothing from the call before.
 * The banner comes from the static BannerSlot and not from the scene, so the test that shows one
 * also has to clear it.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/platform/BannerSlot.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace ss {
namespace {

// Counts texture traffic; everything else is a no-op.
class CountingRenderer : public Renderer {
 public:
  MeshHandle CreateMesh(const MeshData&, bool) override { return {}; }
  void UpdateMesh(MeshHandle, const MeshData&) override {}
  void DestroyMesh(MeshHandle) override {}
  TextureHandle CreateTexture(int w, int h, const uint8_t*, bool, bool) override {
    ++created;
    lastSize = {w, h};
    // The running count serves as the index, so handles differ from one another and none equals
    // the empty handle.
    return {static_cast<uint32_t>(created), 1};
  }
  void UpdateTexture(TextureHandle, int w, int h, const uint8_t*) override {
    ++updated;
    // Holds the size of the latest upload, whether it created or updated a texture.
    lastSize = {w, h};
  }
  void DestroyTexture(TextureHandle) override { ++destroyed; }
  TextureHandle TextTexture(const std::string&, int, Vec4, int*, int*, bool) override { return {}; }
  void Render(const RenderFrame&, int, int) override {}
  const RenderStats& Stats() const override { return stats_; }

  int created = 0, updated = 0, destroyed = 0;
  glm::ivec2 lastSize{0};

 private:
  RenderStats stats_;
};

constexpr Vec2 kScreen{540.f, 960.f};

// UI rects have their origin at the top left with y growing downwards, so on a 960 high screen the
// 75 high strip starts at 885. The compares are exact because these values are whole numbers that
// a float holds without rounding.
bool HasFullWidthStripAtTheBottom(const RenderFrame& frame, Vec4 color) {
  for (const UiElement& e : frame.ui)
    if (const auto* q = std::get_if<UiQuad>(&e))
      if (q->rect.x == 0.f && q->rect.width == kScreen.x && q->rect.height == 75.f &&
          q->rect.y == kScreen.y - 75.f && q->color == color)
        return true;
  return false;
}

TEST(BannerStrip, AShownBannerIsDrawnFullWidthAtTheBottomAfterTheSceneUi) {
  CountingRenderer renderer;
  SceneRenderer sceneRenderer(renderer);
  Scene scene("Strip");
  RenderFrame frame;
  BannerCreative creative;
  creative.background = {0.2f, 0.3f, 0.4f, 1.f};
  creative.swatches = {Vec4(1.f, 0.f, 0.f, 1.f)};
  // Only the address matters: it names who shows the banner, and Clear is given the same one.
  const int owner = 0;

  // An empty scene gives no UI, so whatever appears after Show comes from the banner.
  sceneRenderer.Collect(scene, kScreen, frame);
  EXPECT_TRUE(frame.ui.empty());
  BannerSlot::Show({creative, "1234567890123456/1234567890"}, &owner);
  sceneRenderer.Collect(scene, kScreen, frame);
  EXPECT_TRUE(HasFullWidthStripAtTheBottom(frame, creative.background));
  ASSERT_FALSE(frame.ui.empty());
  // Besides testing removal, this keeps the banner from reaching later tests in the same process.
  BannerSlot::Clear(&owner);
  sceneRenderer.Collect(scene, kScreen, frame);
  EXPECT_FALSE(HasFullWidthStripAtTheBottom(frame, creative.background));
}

// A static mark covers the object and everything under it, so a renderer may keep the shadows of the
// meshes that templates hang below a marked root.
TEST(StaticMark, ReachesTheDrawItemsOfTheMarkedObjectAndEverythingUnderIt) {
  CountingRenderer renderer;
  SceneRenderer sceneRenderer(renderer);
  Scene scene("Static");
  const auto box = std::make_shared<Mesh>("Box", primitives::Box());
  const auto visual = [&](const std::string& name, GameObject* parent) -> GameObject& {
    GameObject& o = scene.CreateObject(name, parent);
    o.AddComponent<MeshFilter>().mesh = box;
    o.AddComponent<MeshRenderer>();
    return o;
  };
  GameObject& wall = visual("Wall", nullptr);
  // The inner call runs first, since its result is the parent of the outer one. The draw items
  // below are therefore Wall, Mesh, Band, Figure, both by creation and by tree order.
  visual("Band", &visual("Mesh", &wall));
  visual("Figure", nullptr);
  RenderFrame frame;
  // The same objects are marked and then unmarked, so the flag has to be taken from the current
  // mark at each Collect and not fixed when the objects are made.
  for (bool marked : {true, false}) {
    SCOPED_TRACE(marked);
    wall.SetStatic(marked);
    sceneRenderer.Collect(scene, kScreen, frame);
    // Asserted, because the next lines index four items.
    ASSERT_EQ(frame.items.size(), 4u);
    const std::vector<bool> isStatic = {frame.items[0].isStatic, frame.items[1].isStatic,
                                        frame.items[2].isStatic, frame.items[3].isStatic};
    EXPECT_EQ(isStatic, (std::vector<bool>{marked, marked, marked, false}))
        << "the wall, its mesh and the band under it; the figure stands alone";
  }
}

TEST(RuntimeTextures, UploadedOnceUpdatedOnChangeAndFreedWithTheirLastUser) {
  CountingRenderer renderer;
  SceneRenderer sceneRenderer(renderer);
  Scene scene("Textures");
  scene.BeginBuild();
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& picture = scene.CreateObject("Picture", &canvas);
  picture.AddComponent<UiRect>();
  auto texture = std::make_shared<Texture>(140, 190);
  picture.AddComponent<Image>().SetTexture(texture);
  scene.EndBuild();
  RenderFrame frame;

  sceneRenderer.Collect(scene, kScreen, frame);
  // The second Collect finds the texture unchanged and must send nothing.
  sceneRenderer.Collect(scene, kScreen, frame);
  EXPECT_EQ(renderer.created, 1);
  EXPECT_EQ(renderer.updated, 0);
  EXPECT_EQ(renderer.lastSize, glm::ivec2(140, 190));

  // Two RGBA pixels take 8 bytes. The new 2 x 1 picture has to arrive through UpdateTexture
  // although the texture began as 140 x 190.
  texture->SetPixels(2, 1, std::vector<uint8_t>(8, 255));
  sceneRenderer.Collect(scene, kScreen, frame);
  EXPECT_EQ(renderer.updated, 1);
  EXPECT_EQ(renderer.lastSize, glm::ivec2(2, 1));

  picture.GetComponent<Image>()->SetTexture(nullptr);
  // The image and this pointer are the two owners, and both must let go. The renderer's copy is
  // freed by the next Collect, so the scene renderer may not keep the Texture alive itself.
  texture.reset();
  sceneRenderer.Collect(scene, kScreen, frame);
  EXPECT_EQ(renderer.destroyed, 1);
}

}  // namespace
}  // namespace ss
