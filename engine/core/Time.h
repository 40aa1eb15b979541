#pragma once
#include <cstdint>

namespace ss {

/// Game time, read by everything during a frame; advanced only by the frame loop.
class Time {
 public:
  /// Game seconds since the program started, fixed for the whole frame.
  static double time();
  /// This frame's step in seconds.
  static float deltaTime();
  /// The fixed physics step in seconds (0.02).
  static float fixedDeltaTime();
  /// Frames begun since the start; the first frame is 1.
  static uint64_t frameCount();
  /// Frames per second the loop aims at [limit: > 0].
  static int targetFrameRate();
  /// Sets the frame rate the loop aims at; headless steps become exactly 1 / rate.
  static void SetTargetFrameRate(int fps);

  /// Whether game time stands still: frames go on with a zero step for input, the UI and the per-frame
  /// and after-frame calls, while fixed steps, agents and sequences wait.
  static bool paused();
  /// Stops or restarts game time (a pause menu); the sound holds while it stands still.
  static void SetPaused(bool paused);

  /// Frame loop only: starts a new frame that is `dt` seconds after the last one.
  static void BeginFrame(double dt);
  /// Frame loop only: back to time 0, frame 0, 60 fps, running.
  static void Reset();
};

}  // namespace ss
