#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiRegistry.h"
#include "engine/ui/UiValue.h"

namespace ss {

/// A fade group: its alpha multiplies the opacity of its object's whole subtree, and it can let
/// pointer presses pass through that subtree. Nested groups multiply; a disabled group has no effect.
class CanvasGroup : public Component {
 public:
  ~CanvasGroup() override {
    if (listed_) ui::UiRegistry::Remove(*this);
  }
  /// Opacity multiplier for the subtree, 0..1; default 1.
  float alpha() const { return alpha_; }
  /// Sets the opacity multiplier [limit: 0..1, clamped]; at 0 the subtree is not drawn.
  void SetAlpha(float alpha) { alpha_ = ui::Clamp01(alpha); }
  /// Whether raycast targets in the subtree take presses; default true.
  bool blocksRaycasts() const { return blocksRaycasts_; }
  /// Lets presses reach (true) or pass through (false) the subtree's raycast targets.
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }

  /// Makes the group known to the UI walk.
  void OnEnable() override {
    ui::UiRegistry::Add(*this);
    listed_ = true;
  }
  /// Takes the group out of the UI walk.
  void OnDisable() override {
    ui::UiRegistry::Remove(*this);
    listed_ = false;
  }

 private:
  bool listed_ = false;
  float alpha_ = 1.f;
  bool blocksRaycasts_ = true;
};

}  // namespace ss

// A group at alpha 0 still takes presses while blocksRaycasts is true (an invisible blocker); a fade
// that should let taps through clears blocksRaycasts as well.
