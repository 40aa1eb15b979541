#pragma once
#include "engine/core/Math.h"

namespace ss {

/// An axis-aligned rectangle in window pixels, bottom-left origin; `min` is the bottom-left corner.
struct Rect {
  /// Bottom-left corner.
  Vec2 min{0.f};
  /// Top-right corner.
  Vec2 max{0.f};

  /// Whether `p` lies inside, left and bottom edges included, right and top edges excluded (so an empty
  /// rect contains nothing and two abutting rects never both contain a point).
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  /// Width and height.
  Vec2 size() const { return max - min; }
  /// The middle point.
  Vec2 center() const { return (min + max) * 0.5f; }
};

}  // namespace ss
