/*
 * Makes the templates a level is assembled from and sorts them into four groups. Make calls small
 * factory functions, which return a named template with a build function that runs later, once for
 * an object being built. Walls, pillars and crates share BuildBlock, so their tag, layer and
 * collider come from one place.
 */
#include "game/scenes/LevelPieces.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/scenes/GameLayers.h"
#include "game/shell/SceneKit.h"

namespace ss {
namespace {

using TemplateRef = std::shared_ptr<const Template>;

// A solid block standing on the floor: pivot at its bottom centre, tagged "wall" so it blocks sight.
void BuildBlock(GameObject& root, Vec3 size, Vec4 color) {
  root.SetTag("wall");
  root.SetLayer(kLevelLayer);
  // The box is raised by half its height because the pivot is at the bottom: a wall 2 high is
  // centred at y 1 and spans 0 to 2. The visual below uses the same offset, so what is seen
  // matches what is hit.
  root.AddComponent<Collider>(ColliderShape::Box(size, {0.f, size.y / 2.f, 0.f}));
  kit::Visual(root, "Mesh", kit::UnitBox(), {0.f, size.y / 2.f, 0.f}, size, kit::Plain(color));
}

// Size and colour are captured by value, since the build function runs long after this call has
// returned.
TemplateRef Block(const std::string& name, Vec3 size, Vec4 color) {
  auto t = std::make_shared<Template>();
  t->name = name;
  t->build = [size, color](GameObject& root) { BuildBlock(root, size, color); };
  return t;
}

// A crate: a block with a darker band, so that crates read as crates and not as walls.
TemplateRef Crate(const std::string& name, Vec3 size, Vec4 color) {
  auto t = std::make_shared<Template>();
  t->name = name;
  t->build = [size, color](GameObject& root) {
    BuildBlock(root, size, color);
    const Vec4 band{color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1.f};
    // The band is 0.04 wider than the crate, so it stands out 0.02 on each side and does not
    // flicker against the crate's faces. It has no collider of its own.
    kit::Visual(root, "Band", kit::UnitBox(), {0.f, size.y * 0.55f, 0.f},
                {size.x + 0.04f, 0.12f, size.z + 0.04f}, kit::Plain(band));
  };
  return t;
}

// A slab 0.2 thick whose top lies exactly at y 0, the height the other pieces stand on. Its
// footprint is 1 by 1.
TemplateRef Ground() {
  auto t = std::make_shared<Template>();
  t->name = "ground";
  t->build = [](GameObject& root) {
    root.SetLayer(kLevelLayer);
    Collider& floor = root.AddComponent<Collider>(ColliderShape::Box({1.f, 0.2f, 1.f}, {0.f, -0.1f, 0.f}));
    floor.SetNavArea(NavArea::Walkable);
    SurfaceMaterial m = kit::Plain(kit::colors::kFloor);
    m.castsShadows = false;
    kit::Visual(root, "Mesh", kit::UnitBox(), {0.f, -0.1f, 0.f}, {1.f, 0.2f, 1.f}, m);
  };
  return t;
}

// An object with a name and nothing else: the build function is left empty, so the piece only
// marks a place.
TemplateRef Marker(const std::string& name) {
  auto t = std::make_shared<Template>();
  t->name = name;
  return t;
}

// Decoration without a collider, so it blocks neither sight nor movement; its top is 0.02 above
// the floor.
TemplateRef Rug() {
  auto t = std::make_shared<Template>();
  t->name = "Rug";
  t->build = [](GameObject& root) {
    SurfaceMaterial m = kit::Plain({0.55f, 0.22f, 0.22f, 1.f});
    m.castsShadows = false;
    kit::Visual(root, "Mesh", kit::UnitBox(), {0.f, 0.01f, 0.f}, {3.f, 0.02f, 3.f}, m);
  };
  return t;
}

// Also without a collider: a pot up to y 0.5 with a ball of leaves from 0.45 to 1.05, overlapping
// so that no gap shows.
TemplateRef Plant() {
  auto t = std::make_shared<Template>();
  t->name = "Plant";
  t->build = [](GameObject& root) {
    kit::Visual(root, "Pot", kit::UnitCylinder(), {0.f, 0.25f, 0.f}, {0.5f, 0.5f, 0.5f},
                kit::Plain({0.55f, 0.35f, 0.25f, 1.f}));
    kit::Visual(root, "Leaves", kit::UnitSphere(), {0.f, 0.75f, 0.f}, {0.6f, 0.6f, 0.6f},
                kit::Plain({0.25f, 0.55f, 0.25f, 1.f}));
  };
  return t;
}

}  // namespace

LevelPieces LevelPieces::Make() {
  LevelPieces p;
  for (int length : {2, 4, 8, 12})
    p.Obstacles.push_back(
        Block("Wall_" + std::to_string(length), {float(length), 2.f, 0.5f}, kit::colors::kWall));
  // Scaling the colour darkens it but scales alpha too; the added 0.15 brings an alpha of 1 back
  // from 0.85 to 1.
  p.Obstacles.push_back(Block("Pillar", {1.f, 2.5f, 1.f}, kit::colors::kWall * 0.85f + Vec4(0, 0, 0, 0.15f)));
  p.Box_G.push_back(Crate("Box_G", {1.5f, 1.5f, 1.5f}, kit::colors::kCrateGreen));
  p.Box_G.push_back(Crate("Box_G_Wide", {3.f, 1.5f, 1.5f}, kit::colors::kCrateGreen));
  p.Box_Y.push_back(Crate("Box_Y", {1.5f, 1.5f, 1.5f}, kit::colors::kCrateYellow));
  p.Box_Y.push_back(Crate("Box_Y_Tall", {1.5f, 3.f, 1.5f}, kit::colors::kCrateYellow));
  p.Others.push_back(Ground());
  for (const char* m : {"boundary_left", "boundary_right", "boundary_down", "boundary_top"})
    p.Others.push_back(Marker(m));
  p.Others.push_back(Rug());
  p.Others.push_back(Plant());
  return p;
}

}  // namespace ss
