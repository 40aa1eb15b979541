#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace ss {

class Button;

/// Routes the pointer to the UI of its scene: presses select buttons and releases click them. One per
/// scene; the frame loop calls ProcessPointer on Current() before the game's Update.
class EventSystem : public Component {
 public:
  ~EventSystem() override;

  /// The most recently enabled event system that is still enabled and active, or null.
  static EventSystem* Current();

  /// Frame loop, once per frame after the fixed steps and before Start: reads the pointer from Input,
  /// finds the topmost raycast target under it, selects on press, clicks on release over the pressed button.
  void ProcessPointer();
  /// Whether the pointer is over a raycast target now (walks the UI: for presses, not every frame).
  bool IsPointerOverUi() const;
  /// The selected object (the last button pressed), or null.
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  /// Selects `object` (null clears the selection); a press elsewhere replaces it.
  void SetSelected(GameObject* object) { selected_ = object; }

  /// The topmost raycast target at `screenPoint` (window pixels) in this scene's UI, or null.
  GameObject* RaycastAt(Vec2 screenPoint) const;

  /// Becomes Current().
  void OnEnable() override;
  /// Stops being Current(); drops a press in progress.
  void OnDisable() override;

 private:
  void Release(Button* over);

  Ref<GameObject> selected_;
  Ref<Button> pressed_;
};

}  // namespace ss

// Topmost means the last hit in painter's order: the highest canvas sortOrder, then later in depth-first
// tree order. A raycast target is an enabled Image or Text with raycastTarget set, on an active object,
// with no enabled CanvasGroup above it that has blocksRaycasts off, whose rect contains the point.
// A hit belongs to the nearest enabled Button on its object or above it, as with a button's label or
// icon; a hit with no button (a panel) selects nothing but still counts as over UI. A press that hits
// a non-interactable button selects nothing either. A press and a release in the same frame make a click.
