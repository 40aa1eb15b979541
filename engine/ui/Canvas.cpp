/*
 * Registers the canvas for the UI walk and computes scale and rect from the current window size on
 * each call, caching neither.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Input.h"
#include "engine/ui/CanvasScale.h"
#include "engine/ui/UiRegistry.h"

namespace ss {

Canvas::~Canvas() { ui::UiRegistry::Remove(*this); }

void Canvas::Awake() { ui::UiRegistry::Add(*this); }

void Canvas::OnDestroy() { ui::UiRegistry::Remove(*this); }

float Canvas::scaleFactor() const { return CanvasScale(Input::screenSize()); }

Rect Canvas::screenRect() const { return Rect{Vec2{0.f}, Input::screenSize()}; }

}  // namespace ss
