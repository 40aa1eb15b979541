#pragma once
#include <vector>

namespace ss {
class Canvas;
class CanvasGroup;
class GameObject;
class UiGraphic;
}  // namespace ss

namespace ss::ui {

/// Engine use: the enabled fade groups and graphics of one object, in component order.
struct UiParts {
  std::vector<CanvasGroup*> groups;
  std::vector<UiGraphic*> graphics;
};

/// Engine use: the UI components known to the engine, kept by the components themselves (canvases from
/// creation to destruction, groups and graphics while enabled on an active object), so a frame never
/// searches objects or casts components to find them.
class UiRegistry {
 public:
  /// Every created canvas of every scene, in creation order.
  static const std::vector<Canvas*>& Canvases();
  /// Whether `object` carries a created canvas (enabled or not).
  static bool HasCanvas(const GameObject& object);
  /// The enabled groups and graphics on `object`, or null when it has none.
  static const UiParts* PartsOf(const GameObject& object);

  /// Canvas use: from Awake to destruction.
  static void Add(Canvas& canvas);
  /// Canvas use.
  static void Remove(Canvas& canvas);
  /// CanvasGroup use: while enabled on an active object.
  static void Add(CanvasGroup& group);
  /// CanvasGroup use.
  static void Remove(CanvasGroup& group);
  /// UiGraphic use: while enabled on an active object.
  static void Add(UiGraphic& graphic);
  /// UiGraphic use.
  static void Remove(UiGraphic& graphic);
};

}  // namespace ss::ui
