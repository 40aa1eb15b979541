/*
 * Turns the anchors, pivots, offsets and local scales of UI objects into window-pixel rects, and
 * solves the same formula backwards to put a pivot on a given window point. FrameOf climbs to the
 * nearest canvas or the root, then ChildFrame builds each frame from its parent's on the way back
 * down. No frame is stored here, so each query walks the tree again.
 */
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScale.h"
#include "engine/ui/UiLayout.h"

namespace ss {
namespace ui {
namespace {

// The lower-left corner of the anchor box and its size, inside the parent's rect.
std::pair<Vec2, Vec2> AnchorBox(const UiRect& r, const Rect& parent) {
  const Vec2 boxMin = parent.min + parent.size() * r.anchorMin();
  const Vec2 boxMax = parent.min + parent.size() * r.anchorMax();
  return {boxMin, boxMax - boxMin};
}

Rect Ordered(Vec2 a, Vec2 b) { return Rect{glm::min(a, b), glm::max(a, b)}; }

}  // namespace

UiFrame CanvasFrame(const GameObject& canvasObject) {
  const Canvas* canvas = canvasObject.GetComponent<Canvas>();
  assert(canvas);
  return UiFrame{canvas->screenRect(), Vec2{canvas->scaleFactor()}};
}

UiFrame ChildFrame(const GameObject& object, const UiFrame& parent) {
  // A canvas ignores the parent frame, so a nested one starts afresh from its own screen rect and
  // scale factor.
  if (object.GetComponent<Canvas>()) return CanvasFrame(object);
  const Vec2 own{object.transform().localScale()};
  const UiRect* r = object.GetComponent<UiRect>();
  if (!r) {
    const Vec2 half = parent.rect.size() * own * 0.5f;
    const Vec2 c = parent.rect.center();
    return UiFrame{Ordered(c - half, c + half), parent.scale * own};
  }
  const auto [boxMin, boxSize] = AnchorBox(*r, parent.rect);
  // One axis traced: parent rect 0 to 200, scale 2, anchors and pivot 0.5, sizeDelta 100, own
  // scale 0.5. The anchor box is empty, so size is (0 + 200) * 0.5 = 100, the pivot sits at 100,
  // the rect is 50 to 150, and children get scale 1.
  const Vec2 size = (boxSize + r->sizeDelta() * parent.scale) * own;
  const Vec2 pivotAt = boxMin + boxSize * r->pivot() + r->anchoredPosition() * parent.scale;
  const Vec2 min = pivotAt - size * r->pivot();
  return UiFrame{Ordered(min, min + size), parent.scale * own};
}

UiFrame FrameOf(const GameObject& object) {
  if (object.GetComponent<Canvas>()) return CanvasFrame(object);
  const GameObject* parent = object.parent();
  const UiFrame parentFrame =
      parent ? FrameOf(*parent)
             : UiFrame{Rect{Vec2{0.f}, Input::screenSize()}, Vec2{CanvasScale(Input::screenSize())}};
  return ChildFrame(object, parentFrame);
}

}  // namespace ui

void UiRect::SetAnchors(Vec2 min, Vec2 max) {
  assert(min.x <= max.x && min.y <= max.y);
  anchorMin_ = min;
  anchorMax_ = max;
}

void UiRect::SetScreenPosition(Vec2 screenPoint) {
  const GameObject* parent = gameObject().parent();
  if (!parent || gameObject().GetComponent<Canvas>()) {
    Log::Warn("UiRect on '" + gameObject().name() +
              "' has no parent rect to be placed in; put it under a Canvas object");
    return;
  }
  const ui::UiFrame parentFrame = ui::FrameOf(*parent);
  const auto [boxMin, boxSize] = ui::AnchorBox(*this, parentFrame.rect);
  const Vec2 scale = parentFrame.scale;
  if (scale.x == 0.f || scale.y == 0.f) return;  // a collapsed parent has no position to solve for
  // Inverts pivotAt in ChildFrame; localScale is absent because it leaves the pivot where it is.
  // With a parent rect of 0 to 200, scale 2 and anchors at 0.5, point 140 gives (140 - 100) / 2 =
  // 20.
  anchoredPosition_ = (screenPoint - boxMin - boxSize * pivot_) / scale;
}

Rect UiRect::ScreenRect() const { return ui::FrameOf(gameObject()).rect; }

}  // namespace ss
