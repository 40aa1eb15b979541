#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace ss {

/// The rect layout of a UI object, relative to its parent's rect (or the canvas, i.e. the whole window).
/// Positions and sizes are in reference pixels; the canvas scales them to window pixels.
class UiRect : public Component {
 public:
  /// Lower-left anchor as a fraction of the parent rect (0..1 per axis); default (0.5, 0.5).
  Vec2 anchorMin() const { return anchorMin_; }
  /// Upper-right anchor as a fraction of the parent rect (0..1 per axis); default (0.5, 0.5).
  Vec2 anchorMax() const { return anchorMax_; }
  /// The point of the rect that sits at the anchored position, as a fraction of its size; default (0.5, 0.5).
  Vec2 pivot() const { return pivot_; }
  /// Offset of the pivot from the anchor reference point, in reference pixels; default (0, 0).
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  /// Size added to the span between the anchors, in reference pixels; default (100, 100).
  Vec2 sizeDelta() const { return sizeDelta_; }

  /// Sets both anchors [limit: 0..1 per axis, min <= max].
  void SetAnchors(Vec2 min, Vec2 max);
  /// Sets the pivot (fractions of the rect's size; values outside 0..1 are allowed).
  void SetPivot(Vec2 pivot) { pivot_ = pivot; }
  /// Sets the pivot's offset from the anchors, in reference pixels.
  void SetAnchoredPosition(Vec2 position) { anchoredPosition_ = position; }
  /// Sets the size delta in reference pixels (with equal anchors: the size itself).
  void SetSize(Vec2 sizeDelta) { sizeDelta_ = sizeDelta; }
  /// Moves the anchored position so that the pivot lands on `screenPoint` (window pixels, bottom-left
  /// origin).
  void SetScreenPosition(Vec2 screenPoint);

  /// The rect in window pixels (bottom-left origin) for the current window size, computed up the tree now.
  Rect ScreenRect() const;

 private:
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{0.f, 0.f};
  Vec2 sizeDelta_{100.f, 100.f};
};

}  // namespace ss

// Layout, per axis, with P the parent rect and s the window pixels per reference pixel:
//   anchor box = P.min + P.size * [anchorMin, anchorMax]
//   size       = (box size + sizeDelta * s) * localScale
//   pivot      = box.min + box.size * pivot + anchoredPosition * s
//   rect       = [pivot - size * pivot, pivot + size * (1 - pivot)]
// The object's Transform localScale (x, y) scales the rect about its pivot and carries on into s for
// its subtree, so a scaled panel shrinks with its contents, as if the whole subtree were scaled; its
// localPosition and rotation play no part. An object without a UiRect takes its parent's rect (scaled
// about its centre by its own localScale). A negative scale mirrors the rect, which is then reordered
// so that min <= max.
