#pragma once
#include "engine/core/Math.h"

namespace ss {

/// The primary pointer (mouse button or touch) as the frame loop saw it at the start of this frame.
/// Screen positions are in window pixels with (0, 0) at the bottom-left, the same coordinates that
/// a camera's screen-point ray and the UI use.
class Input {
 public:
  /// Pressed down in this frame.
  static bool GetPointerDown();
  /// Held down in this frame.
  static bool GetPointer();
  /// Released in this frame.
  static bool GetPointerUp();
  /// The back key (Escape on a desktop) went down in this frame.
  static bool GetBackDown();
  /// The pointer's position in window pixels, bottom-left origin.
  static Vec2 pointerPosition();
  /// The window size in pixels.
  static Vec2 screenSize();

  /// Loop use: the pointer state for the frame about to run.
  static void SetFrameState(bool down, bool held, bool up, Vec2 position);
  /// Loop use: whether the back key went down in the frame about to run.
  static void SetBackDown(bool down);
  /// Loop use: the window size in pixels.
  static void SetScreenSize(Vec2 size);
  /// Loop use: no press, no hold, centre of a 540 x 960 screen.
  static void Reset();
};

}  // namespace ss
