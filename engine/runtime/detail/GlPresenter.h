#pragma once
#include <memory>

#include "engine/render/RenderFrame.h"
#include "engine/render/detail/GlRenderer.h"
#include "engine/render/detail/Window.h"
#include "engine/runtime/FramePresenter.h"
#include "engine/runtime/SceneRenderer.h"

namespace ss {

/// Frames shown in an SDL window (or drawn offscreen) through the OpenGL renderer; mouse and touch
/// become pointer samples, F11 toggles fullscreen, Esc is the back key, focus loss is reported,
/// and the window's place, size and fullscreen state are remembered for the next run.
class GlPresenter : public FramePresenter {
 public:
  /// Takes over an open window and its renderer.
  GlPresenter(Window window, std::unique_ptr<GlRenderer> renderer);
  ~GlPresenter() override;
  void PollEvents(std::vector<PointerSample>& pointer, bool& quit, bool& focused) override;
  void Present(const Scene& scene) override;
  bool SaveScreenshot(const std::string& path) override;
  Vec2 ScreenSize() const override;
  bool TakeBackPress() override;

 private:
  Vec2 ToPixels(float x, float y) const;
  // Saves where the window is for the next run (windowed only).
  void RememberPlacement() const;

  Window window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<SceneRenderer> sceneRenderer_;
  RenderFrame frame_;
  bool backPressed_ = false;
};

}  // namespace ss
