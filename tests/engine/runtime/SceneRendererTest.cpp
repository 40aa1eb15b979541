/*
 * Checks that static scene pieces, once collected for drawing, are still drawn correctly after
 * something about them changes. A fixture builds a small scene and collects one frame from it.
 * Each case then makes one change, collects again into the same frame and compares the positions
 * and static flags of the draw items with a written list. A second collection without further
 * change must give the same list.
 */
#include "engine/runtime/SceneRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Primitives.h"

namespace ss {
namespace {

constexpr Vec2 kScreen{540.f, 960.f};

// A static wall with a band under it, and a figure that moves: the scene renderer has drawn one frame of
// it, so the static pieces are already collected when a case changes something.
struct StaticPieces {
  // The position is set after parenting and is in world space: the band at (1, 1, 0) under the
  // wall at (1, 0, 0) ends up with the local offset (0, 1, 0).
  GameObject& Visual(const std::string& name, Vec3 at, GameObject* parent = nullptr) {
    GameObject& o = scene_.CreateObject(name, parent);
    o.transform().SetPosition(at);
    o.AddComponent<MeshFilter>().mesh = box_;
    o.AddComponent<MeshRenderer>();
    return o;
  }
  StaticPieces() {
    wall_ = &Visual("Wall", {1.f, 0.f, 0.f});
    band_ = &Visual("Band", {1.f, 1.f, 0.f}, wall_);
    // Marking the wall covers the band as well, which is never marked itself and so stops being
    // static once it leaves the wall.
    wall_->SetStatic(true);
    figure_ = &Visual("Figure", {0.f, 0.f, 3.f});
    Draw();
  }
  // Where each draw item is, and whether it is static, in a fixed order.
  std::vector<std::pair<std::array<float, 3>, bool>> Drawn() {
    std::vector<std::pair<std::array<float, 3>, bool>> out;
    for (const DrawItem& item : frame_.items)
      out.push_back({{item.model[3].x, item.model[3].y, item.model[3].z}, item.isStatic});
    // Pairs sort by x, then y, then z, then the flag, so the expected lists must be written in
    // that order: the crate at z -4 comes before the figure at z 3.
    std::sort(out.begin(), out.end());
    return out;
  }
  void Draw() { sceneRenderer_.Collect(scene_, kScreen, frame_); }

  NullRenderer renderer_;
  // Takes renderer_, so it must be declared after it.
  SceneRenderer sceneRenderer_{renderer_};
  Scene scene_{"Static pieces"};
  std::shared_ptr<Mesh> box_ = std::make_shared<Mesh>("Box", primitives::Box());
  GameObject* wall_ = nullptr;
  GameObject* band_ = nullptr;
  GameObject* figure_ = nullptr;
  // Reused by every Draw, so items left over from an earlier collection would show up as extra
  // entries.
  RenderFrame frame_;
};

TEST(StaticPieces, AChangedStaticPieceIsDrawnAsItNowIsAndUnchangedOnesStayDrawn) {
  using Drawn = std::vector<std::pair<std::array<float, 3>, bool>>;
  struct Case {
    const char* name;
    std::function<void(StaticPieces&)> change;
    Drawn drawn;
  } cases[] = {
      {"nothing changed", [](StaticPieces&) {}, {{{0, 0, 3}, false}, {{1, 0, 0}, true}, {{1, 1, 0}, true}}},
      {"the wall moved, the band with it",
       [](StaticPieces& t) {
         t.wall_->transform().SetPosition({5.f, 0.f, 0.f});
       },
       {{{0, 0, 3}, false}, {{5, 0, 0}, true}, {{5, 1, 0}, true}}},
      {"the band under it moved",
       [](StaticPieces& t) {
         t.band_->transform().SetLocalPosition({0.f, 2.f, 0.f});
       },
       {{{0, 0, 3}, false}, {{1, 0, 0}, true}, {{1, 2, 0}, true}}},
      {"a new static crate",
       [](StaticPieces& t) {
         t.Visual("Crate", {0.f, 0.f, -4.f}).SetStatic(true);
       },
       {{{0, 0, -4}, true}, {{0, 0, 3}, false}, {{1, 0, 0}, true}, {{1, 1, 0}, true}}},
      {"the wall hidden", [](StaticPieces& t) { t.wall_->SetActive(false); }, {{{0, 0, 3}, false}}},
      {"the band's renderer switched off",
       [](StaticPieces& t) { t.band_->GetComponent<MeshRenderer>()->SetEnabled(false); },
       {{{0, 0, 3}, false}, {{1, 0, 0}, true}}},
      {"the wall destroyed",
       [](StaticPieces& t) {
         // The band goes with its parent, leaving just the figure.
         t.scene_.Destroy(*t.wall_);
         t.scene_.FlushDestroyed();
       },
       {{{0, 0, 3}, false}}},
      {"the band taken out of the wall",
       [](StaticPieces& t) { t.band_->transform().SetParent(nullptr); },
       {{{0, 0, 3}, false}, {{1, 0, 0}, true}, {{1, 1, 0}, false}}},
      {"the wall unmarked",
       [](StaticPieces& t) { t.wall_->SetStatic(false); },
       {{{0, 0, 3}, false}, {{1, 0, 0}, false}, {{1, 1, 0}, false}}},
      {"the figure moved",
       [](StaticPieces& t) {
         t.figure_->transform().SetPosition({0.f, 0.f, 7.f});
       },
       {{{0, 0, 7}, false}, {{1, 0, 0}, true}, {{1, 1, 0}, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case keeps one change from leaking into the next.
    StaticPieces t;
    c.change(t);
    t.Draw();
    EXPECT_EQ(t.Drawn(), c.drawn);
    t.Draw();
    EXPECT_EQ(t.Drawn(), c.drawn) << "and so in the frame after";
  }
}

}  // namespace
}  // namespace ss
