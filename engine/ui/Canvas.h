#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace ss {

/// The root of a UI tree: lays its subtree out over the whole window, scaled from the 1080 x 1920 design
/// (CanvasScale), and orders it against other canvases.
class Canvas : public Component {
 public:
  ~Canvas() override;
  /// Draw and input order against other canvases: higher is drawn on top and hit first.
  int sortOrder() const { return sortOrder_; }
  /// Sets the draw and input order.
  void SetSortOrder(int order) { sortOrder_ = order; }

  /// Window pixels per reference pixel for the current window: CanvasScale of its size.
  float scaleFactor() const;
  /// The canvas's rect: the whole window, in window pixels.
  Rect screenRect() const;

  /// Makes the canvas known to the UI walk for as long as it exists.
  void Awake() override;
  /// Takes the canvas out of the UI walk.
  void OnDestroy() override;

 private:
  int sortOrder_ = 0;
};

}  // namespace ss

// The canvas rect itself always covers the whole window. A Canvas below another Canvas also covers the
// whole window, but only top-level canvases are ordered by sortOrder; a nested one draws in its parent's
// tree order.
