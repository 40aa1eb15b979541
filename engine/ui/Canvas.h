#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace ss {

/// The root of a UI tree: lays its subtree out over the whole window, scaled from a reference
/// resolution, and orders it against other canvases.
class Canvas : public Component {
 public:
  ~Canvas() override;
  /// The design size in reference pixels every child's UiRect is written in; default 1080 x 1920.
  Vec2 referenceResolution() const { return referenceResolution_; }
  /// Sets the design size [limit: both > 0].
  void SetReferenceResolution(Vec2 size);
  /// Draw and input order against other canvases: higher is drawn on top and hit first.
  int sortOrder() const { return sortOrder_; }
  /// Sets the draw and input order.
  void SetSortOrder(int order) { sortOrder_ = order; }

  /// Window pixels per reference pixel for the current window: min(w / refW, h / refH).
  float scaleFactor() const;
  /// The canvas's rect: the whole window, in window pixels.
  Rect screenRect() const;

  /// Makes the canvas known to the UI walk for as long as it exists.
  void Awake() override;
  /// Takes the canvas out of the UI walk.
  void OnDestroy() override;

 private:
  Vec2 referenceResolution_{1080.f, 1920.f};
  int sortOrder_ = 0;
};

}  // namespace ss

// Scaling: the reference frame is fitted inside the window (scale = min(w / 1080, h / 1920)), so a
// fixed-size element never leaves the screen on a wider or taller phone; the spare length on the other
// axis goes to stretching anchors. The canvas rect itself always covers the whole window.
// A Canvas below another Canvas also covers the whole window, but only top-level canvases are
// ordered by sortOrder; a nested one draws in its parent's tree order.
