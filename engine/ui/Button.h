#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ss {

class Image;

/// A clickable UI object: the EventSystem clicks it when a press on it is released over it. Presses on
/// raycast targets in its subtree count as presses on it.
class Button : public Component {
 public:
  /// How far a press sinks the button's children, reference pixels.
  static constexpr float kPressDepth = 8.f;

  /// Whether it takes clicks; default true.
  bool interactable() const { return interactable_; }
  /// Switches clicks on or off; a non-interactable button shows its target graphic dimmed.
  void SetInteractable(bool interactable);
  /// The image tinted by its state: the one set, else the Image on the same object; null when neither.
  Image* targetGraphic() const;
  /// Sets the image tinted by its state (null: the Image on the same object).
  void SetTargetGraphic(Image* image);

  /// Adds a click handler wired by the scene builder; it stays for the button's life.
  void AddSceneListener(std::function<void()> handler);
  /// Adds a click handler from code; returns an id for RemoveListener.
  int AddListener(std::function<void()> handler);
  /// Removes the code handler `id` (no effect when it is gone already).
  void RemoveListener(int id);
  /// Removes every handler added with AddListener; scene handlers stay.
  void RemoveAllListeners();

  /// Fires the scene handlers, then the code handlers, in the order added; only when interactable,
  /// enabled and on an active object. Handlers added or removed during the click take effect next click.
  void Click();

  /// Shows the tint of its starting state.
  void Awake() override { RefreshTint(); }
  /// Shows the tint of its state again.
  void OnEnable() override { RefreshTint(); }
  /// Drops a press in progress.
  void OnDisable() override;

 private:
  friend class EventSystem;
  /// EventSystem use: the pointer went down on it (true) or was released or lost (false).
  void SetPressed(bool pressed);
  void RefreshTint() const;

  bool interactable_ = true;
  bool pressed_ = false;
  bool sunk_ = false;  // the children are shifted down by kPressDepth
  Ref<Image> targetGraphic_;
  std::vector<std::function<void()>> sceneListeners_;
  std::vector<std::pair<int, std::function<void()>>> codeListeners_;
  int nextListenerId_ = 1;
};

}  // namespace ss

// Tints (multiplying the target's colour): normal white, pressed (0.78, 0.78, 0.78, 1),
// non-interactable (0.78, 0.78, 0.78, 0.5). The target's color() keeps reading what was set.
