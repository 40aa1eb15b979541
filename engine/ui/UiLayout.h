#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Rect.h"

namespace ss::ui {

/// Engine use: where a UI object lies and how its reference pixels map to window pixels.
struct UiFrame {
  /// The object's rect in window pixels.
  Rect rect;
  /// Window pixels per reference pixel for this object's children, per axis.
  Vec2 scale{1.f};
};

/// The frame of a Canvas object: the whole window at the canvas's scale factor.
UiFrame CanvasFrame(const GameObject& canvasObject);
/// The frame of `object` inside its parent's frame `parent` (its UiRect, or the parent's rect when none);
/// a Canvas object gets the canvas frame.
UiFrame ChildFrame(const GameObject& object, const UiFrame& parent);
/// The frame of `object` computed up the tree; objects under no canvas lie in a default canvas.
UiFrame FrameOf(const GameObject& object);

}  // namespace ss::ui
