/*
 * Ties the canvas's place in UiRegistry to its lifetime, from Awake to OnDestroy, with the
 * destructor removing it as well. Rect and scale are computed from the current window size on each
 * call, so a resize needs no update here.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/UiRegistry.h"

namespace ss {

Canvas::~Canvas() { ui::UiRegistry::Remove(*this); }

void Canvas::Awake() { ui::UiRegistry::Add(*this); }

void Canvas::OnDestroy() { ui::UiRegistry::Remove(*this); }

void Canvas::SetReferenceResolution(Vec2 size) {
  assert(size.x > 0.f && size.y > 0.f);
  if (!(size.x > 0.f && size.y > 0.f)) {
    Log::Warn("Canvas on '" + gameObject().name() +
              "': reference resolution must be positive in both axes; keeping the old one");
    return;
  }
  referenceResolution_ = size;
}

// A 1080 x 2400 window with the default reference gives min(1, 1.25) = 1.
float Canvas::scaleFactor() const {
  const Vec2 screen = Input::screenSize();
  return std::min(screen.x / referenceResolution_.x, screen.y / referenceResolution_.y);
}

Rect Canvas::screenRect() const { return Rect{Vec2{0.f}, Input::screenSize()}; }

}  // namespace ss
