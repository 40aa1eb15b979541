/*
 * Assembles scene objects from small parts: world pieces go through Visual, which hangs a mesh and
 * material on a new child, and interface pieces through UiObject, which gives a new child its rect
 * before images, text or buttons are added. The unit meshes are shared, so an object's size comes
 * from its scale.
 */
#include "game/shell/SceneKit.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace ss::kit {

std::shared_ptr<Mesh> UnitBox() {
  // Built on the first call and kept until the program ends; each caller gets the same mesh, so
  // editing it would change every object that draws it.
  static const auto mesh = std::make_shared<Mesh>("Box", primitives::Box(Vec3(1.f)));
  return mesh;
}

std::shared_ptr<Mesh> UnitCylinder() {
  static const auto mesh = std::make_shared<Mesh>("Cylinder", primitives::Cylinder(0.5f, 1.f, 16));
  return mesh;
}

std::shared_ptr<Mesh> UnitSphere() {
  static const auto mesh = std::make_shared<Mesh>("Sphere", primitives::Sphere(0.5f, 12));
  return mesh;
}

std::shared_ptr<Mesh> UnitPlane() {
  static const auto mesh = std::make_shared<Mesh>("Plane", primitives::Plane(Vec2(1.f)));
  return mesh;
}

namespace {

// Unlit, so a floor mark keeps its colour whatever the scene's lights. Transparency is forced
// because Plain leaves it off for a colour with alpha 1.
SurfaceMaterial Decal(Vec4 color, const char* texture) {
  SurfaceMaterial m = Plain(color);
  m.texture = texture;
  m.transparent = true;
  m.unlit = true;
  m.castsShadows = false;
  return m;
}

}  // namespace

GameObject& ContactShadow(GameObject& parent, Vec2 size) {
  return Visual(parent, "ContactShadow", UnitPlane(), {0.f, 0.012f, 0.f}, {size.x, 1.f, size.y},
                Decal({0.f, 0.f, 0.f, 0.42f}, "soft"), RenderQueue::FloorDecal);
}

GameObject& FootRing(GameObject& parent, float diameter, Vec4 color) {
  // At 0.02 the ring lies above the contact shadow's 0.012; two flat planes at one height would
  // flicker.
  return Visual(parent, "FootRing", UnitPlane(), {0.f, 0.02f, 0.f}, {diameter, 1.f, diameter},
                Decal(color, "ring"), RenderQueue::FloorDecal);
}

SurfaceMaterial Plain(Vec4 color) {
  SurfaceMaterial m;
  m.color = color;
  m.transparent = color.a < 1.f;
  return m;
}

GameObject& Visual(GameObject& parent, const std::string& name, std::shared_ptr<Mesh> mesh, Vec3 position,
                   Vec3 size, const SurfaceMaterial& material, RenderQueue queue) {
  GameObject& o = parent.scene().CreateObject(name, &parent);
  o.transform().SetLocalPosition(position);
  o.transform().SetLocalScale(size);
  o.AddComponent<MeshFilter>().mesh = std::move(mesh);
  MeshRenderer& r = o.AddComponent<MeshRenderer>();
  r.material = material;
  r.queue = queue;
  return o;
}

GameObject& UiObject(GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                     Vec2 position, Vec2 size) {
  GameObject& o = parent.scene().CreateObject(name, &parent);
  UiRect& r = o.AddComponent<UiRect>();
  r.SetAnchors(anchorMin, anchorMax);
  r.SetAnchoredPosition(position);
  r.SetSize(size);
  return o;
}

GameObject& UiFill(GameObject& parent, const std::string& name) {
  // Anchors on the parent's corners with no extra size make the rect follow the parent.
  return UiObject(parent, name, {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
}

GameObject& At(size_t index, GameObject& child) {
  // This only reports: a misplaced child is still returned and stays where it is. The index is
  // read now, so the siblings before it must already exist.
  if (child.transform().GetSiblingIndex() != index) {
    const GameObject* parent = child.parent();
    Log::Error("\"" + child.name() + "\" must be child " + std::to_string(index) + " of \"" +
               (parent ? parent->name() : std::string()) + "\" but is child " +
               std::to_string(child.transform().GetSiblingIndex()) + "; keep the panel's children in order");
  }
  return child;
}

Image& AddImage(GameObject& o, Vec4 color, const std::string& sprite) {
  Image& img = o.AddComponent<Image>();
  img.SetColor(color);
  img.SetSprite(sprite);
  if (sprite == "rounded") img.SetCorner(kRoundedCorner);
  return img;
}

Text& AddText(GameObject& o, const std::string& text, float fontSize, Vec4 color, bool bold) {
  Text& t = o.AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(fontSize);
  t.SetColor(color);
  t.SetBold(bold);
  return t;
}

GameObject& MakeButton(GameObject& parent, const std::string& name, const std::string& label, Vec2 anchor,
                       Vec2 position, Vec2 size, Vec4 color, std::function<void()> onClick) {
  GameObject& o = UiObject(parent, name, anchor, anchor, position, size);
  AddImage(o, color, "rounded");
  Button& b = o.AddComponent<Button>();
  // An empty handler adds no listener, so a caller may pass nullptr and attach its own afterwards.
  if (onClick) b.AddSceneListener(std::move(onClick));
  // The font follows the button's height: 170 gives 71.4. An empty label adds no child.
  if (!label.empty()) AddText(UiFill(o, "Label"), label, size.y * 0.42f, colors::kText, true);
  return o;
}

GameObject& MakeCanvas(Scene& scene, const std::string& name, int sortOrder) {
  GameObject& o = scene.CreateObject(name);
  o.AddComponent<Canvas>().SetSortOrder(sortOrder);
  return o;
}

GameObject& MakeLoadingCover(Scene& scene) {
  // Order 100 puts the cover above canvases such as the reward panel's at 20. The cover is
  // returned rather than this canvas, since it carries the fade group.
  GameObject& canvas = MakeCanvas(scene, "CoverCanvas", 100);
  GameObject& cover = UiFill(canvas, "SceneLoadingPanel");
  cover.SetReported(true);
  cover.AddComponent<CanvasGroup>();
  AddImage(cover, {0.06f, 0.07f, 0.1f, 1.f});
  AddText(UiObject(cover, "Title", {0.5f, 0.55f}, {0.5f, 0.55f}, {0, 0}, {1000, 160}), "SHADOWSTEP", 110,
          colors::kAccent, true);
  return cover;
}

}  // namespace ss::kit
