#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace ss {

class Scene;

/// Building blocks of the scene builders: shared primitive meshes, visuals and UI pieces.
namespace kit {

/// Colours of the game's look.
namespace colors {
inline constexpr Vec4 kFloor{0.36f, 0.38f, 0.42f, 1.f};
inline constexpr Vec4 kWall{0.58f, 0.62f, 0.70f, 1.f};
inline constexpr Vec4 kCrateGreen{0.30f, 0.62f, 0.32f, 1.f};
inline constexpr Vec4 kCrateYellow{0.90f, 0.72f, 0.22f, 1.f};
inline constexpr Vec4 kPanel{0.08f, 0.09f, 0.13f, 0.92f};
inline constexpr Vec4 kCard{0.09f, 0.10f, 0.16f, 1.f};  // a dialog's face over a shaded screen
inline constexpr Vec4 kAccent{0.98f, 0.78f, 0.20f, 1.f};
inline constexpr Vec4 kButton{0.20f, 0.55f, 0.95f, 1.f};
inline constexpr Vec4 kDanger{0.90f, 0.25f, 0.25f, 1.f};
inline constexpr Vec4 kText{1.f, 1.f, 1.f, 1.f};
}  // namespace colors

/// The shared unit box mesh (1 x 1 x 1, centred).
std::shared_ptr<Mesh> UnitBox();
/// The shared unit cylinder (diameter 1, height 1, centred).
std::shared_ptr<Mesh> UnitCylinder();
/// The shared unit sphere (diameter 1).
std::shared_ptr<Mesh> UnitSphere();
/// The shared unit plane (1 x 1, facing up).
std::shared_ptr<Mesh> UnitPlane();

/// A soft dark patch on the floor under `parent`, `size` units across (x, z), that grounds it in both
/// views; it moves with its parent.
GameObject& ContactShadow(GameObject& parent, Vec2 size);
/// A ring on the floor around a figure, in the colour that tells player from guard at a glance.
GameObject& FootRing(GameObject& parent, float diameter, Vec4 color);

/// A child named `name` under `parent` at local `position` drawing `mesh` scaled by `size`.
GameObject& Visual(GameObject& parent, const std::string& name, std::shared_ptr<Mesh> mesh, Vec3 position,
                   Vec3 size, const SurfaceMaterial& material, RenderQueue queue = RenderQueue::Opaque);
/// A plain coloured material.
SurfaceMaterial Plain(Vec4 color);

/// A UI object under `parent` with a rect: anchors (min, max), size and position in reference pixels.
GameObject& UiObject(GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                     Vec2 position, Vec2 size);
/// A UI object filling its parent.
GameObject& UiFill(GameObject& parent, const std::string& name);
/// Returns `child`, with an error in the log unless it is child `index` of its parent: code reaches it
/// by that index, so a child added before it breaks the panel.
GameObject& At(size_t index, GameObject& child);
/// Corner size of every rounded panel and button, in reference pixels, whatever its size.
inline constexpr float kRoundedCorner = 56.f;

/// An image on `o`; a "rounded" one keeps kRoundedCorner corners at any size.
Image& AddImage(GameObject& o, Vec4 color, const std::string& sprite = "");
/// A text label on `o`.
Text& AddText(GameObject& o, const std::string& text, float fontSize, Vec4 color = colors::kText,
              bool bold = false);
/// A button under `parent` with a rounded background and a label; `onClick` is its scene handler.
GameObject& MakeButton(GameObject& parent, const std::string& name, const std::string& label, Vec2 anchor,
                       Vec2 position, Vec2 size, Vec4 color, std::function<void()> onClick);
/// A screen canvas root drawn at `sortOrder`.
GameObject& MakeCanvas(Scene& scene, const std::string& name, int sortOrder);
/// The "SceneLoadingPanel" cover over every other canvas: a dark fill with the game's title and a fade
/// group; the caller adds what it shows of the load.
GameObject& MakeLoadingCover(Scene& scene);

/// A scene-wired button handler that calls `method` of `c`, or nothing once `c` is gone.
template <class C>
std::function<void()> Call(C& c, void (C::*method)()) {
  return [ref = Ref<C>(c), method] {
    if (ref) (ref.get()->*method)();
  };
}

}  // namespace kit
}  // namespace ss
