#pragma once

namespace ss {

/// The part of a figure that plays it on tutorial levels. The figure's own controller hands over to it
/// without knowing the tutorial's code, which sits above the player and the guards.
class TutorialRole {
 public:
  virtual ~TutorialRole() = default;
  /// At the controller's start on a tutorial level, which has just disabled itself: the role takes over.
  virtual void TakeOver() = 0;
};

}  // namespace ss
