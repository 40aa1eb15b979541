#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace ss {

class Scene;

/// One pointer change seen by the window: a press, a release, or a move, in window pixels with a
/// bottom-left origin.
struct PointerSample {
  enum class Kind { Down, Up, Move };
  Kind kind;
  Vec2 position;
};

/// The visible side of the loop: a window or an offscreen surface that shows frames and gathers input.
class FramePresenter {
 public:
  /// Frames are drawn from now on.
  FramePresenter() { Camera::SetFramesDrawn(true); }
  /// Frames are no longer drawn.
  virtual ~FramePresenter() { Camera::SetFramesDrawn(false); }
  FramePresenter(const FramePresenter&) = delete;
  FramePresenter& operator=(const FramePresenter&) = delete;
  /// Pumps window events: pointer changes in order, a close request, and whether the game has focus.
  virtual void PollEvents(std::vector<PointerSample>& pointer, bool& quit, bool& focused) = 0;
  /// Draws `scene` as its active camera and UI see it, and shows the frame.
  virtual void Present(const Scene& scene) = 0;
  /// Writes the last presented frame as PNG; false with a log line on failure.
  virtual bool SaveScreenshot(const std::string& path) = 0;
  /// Whether the back key (Escape) went down since the last call; clears it.
  virtual bool TakeBackPress() { return false; }
  /// Drawable size in pixels.
  virtual Vec2 ScreenSize() const = 0;
};

}  // namespace ss
