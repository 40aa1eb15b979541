#pragma once
#include <cstddef>

namespace ss {

/// Child indices of the play scene's rig, view button and panels. The scene builder places each child
/// at its index; the game controller, the autoplay bot and the tests reach the children by these names.
struct PanelChildren {
  /// Camera rig: the 2D (top-down) and the 3D camera.
  static constexpr size_t kCamera2D = 0, kCamera3D = 1;
  /// View-mode button: the look shown in 3D mode and the one shown in 2D mode.
  static constexpr size_t kViewLook3D = 0, kViewLook2D = 1;
  /// Completion panel: the completed level's label and the next-level button.
  static constexpr size_t kCompleteLevelLabel = 2, kCompleteNextButton = 4;
  /// Fail panel: the countdown (ring and number below it), the continue and the decline button.
  static constexpr size_t kFailCountdown = 0, kFailContinueButton = 2, kFailNoThanksButton = 3;
  /// Children of the fail panel's countdown: the ring image with a radial fill and the number label.
  static constexpr size_t kCountdownRing = 0, kCountdownNumber = 1;
  /// Rate panel: the rate and the later button.
  static constexpr size_t kRateButton = 3, kRateLaterButton = 4;
};

}  // namespace ss
