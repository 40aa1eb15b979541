#pragma once
#include <functional>

#include "engine/core/Scene.h"
#include "engine/ui/UiLayout.h"

namespace ss::ui {

/// Engine use: one UI object as a walk over the canvases reaches it.
struct UiNode {
  /// The object (active, not destroyed).
  GameObject* object = nullptr;
  /// Its rect and child scale.
  UiFrame frame;
  /// Product of the alphas of the enabled CanvasGroups on it and above it.
  float alpha = 1.f;
  /// Whether every enabled CanvasGroup on it and above it blocks raycasts.
  bool blocksRaycasts = true;
  /// Sort order of its top-level canvas.
  int sortOrder = 0;
};

/// Visits every active object of every enabled top-level Canvas of `scene` in painter's order: canvases
/// by sortOrder (ties in tree order), each depth first. `visit` returns whether to enter the object's
/// children. Objects outside any canvas are not visited.
void WalkUi(const Scene& scene, const std::function<bool(const UiNode&)>& visit);

}  // namespace ss::ui
