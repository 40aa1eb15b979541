#include "engine/runtime/detail/GlPresenter.h"

#include <SDL2/SDL.h>

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/WindowSize.h"
#include "engine/runtime/WindowMemory.h"

namespace ss {

GlPresenter::GlPresenter(Window window, std::unique_ptr<GlRenderer> renderer)
    : window_(std::move(window)),
      renderer_(std::move(renderer)),
      sceneRenderer_(std::make_unique<SceneRenderer>(*renderer_)) {}

GlPresenter::~GlPresenter() {
  // GPU resources go before the context that holds them.
  sceneRenderer_.reset();
  renderer_.reset();
}

Vec2 GlPresenter::ScreenSize() const {
  const glm::ivec2 s = window_.DrawableSize();
  return {static_cast<float>(s.x), static_cast<float>(s.y)};
}

Vec2 GlPresenter::ToPixels(float x, float y) const {
  // SDL reports window coordinates from the top-left; the game wants drawable pixels from the bottom-left.
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.Native(), &w, &h);
  const Vec2 px = ScreenSize();
  const float sx = w > 0 ? px.x / static_cast<float>(w) : 1.f;
  const float sy = h > 0 ? px.y / static_cast<float>(h) : 1.f;
  return {x * sx, px.y - y * sy};
}

void GlPresenter::PollEvents(std::vector<PointerSample>& pointer, bool& quit, bool& focused) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit = true;
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11) {
          window_.ToggleFullscreen();
          RememberPlacement();
        }
        if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat)
          backPressed_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
          focused = false;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
          focused = true;
        if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          RememberPlacement();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches also arrive as synthesized mouse events; one primary pointer is enough.
        if (e.button.button == SDL_BUTTON_LEFT)
          pointer.push_back(
              {e.type == SDL_MOUSEBUTTONDOWN ? PointerSample::Kind::Down : PointerSample::Kind::Up,
               ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
        break;
      case SDL_MOUSEMOTION:
        pointer.push_back({PointerSample::Kind::Move,
                           ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
        break;
      default:
        break;
    }
  }
}

void GlPresenter::RememberPlacement() const {
  // Offscreen surfaces are not the player's window; a fullscreen one keeps the windowed place it had.
  if (window_.Offscreen()) return;
  WindowPlacement p = WindowPlacement::Remembered(kWindowSize);
  p.fullscreen = window_.Fullscreen();
  if (!p.fullscreen) {
    p.position = window_.Position();
    p.size = window_.Size();
  }
  p.Remember();
}

bool GlPresenter::TakeBackPress() { return std::exchange(backPressed_, false); }

void GlPresenter::Present(const Scene& scene) {
  const Vec2 size = ScreenSize();
  sceneRenderer_->Collect(scene, size, frame_);
  renderer_->Render(frame_, static_cast<int>(size.x), static_cast<int>(size.y));
  window_.Swap();
  // Software GL queues whole frames and pays for several at once; keeping one in flight makes every frame
  // about as long as the last instead of three quick ones and a very slow fourth.
  renderer_->PaceFrame();
}

bool GlPresenter::SaveScreenshot(const std::string& path) {
  // The swapped frame is gone; draw the last one again and read it before any swap.
  const Vec2 size = ScreenSize();
  renderer_->Render(frame_, static_cast<int>(size.x), static_cast<int>(size.y));
  return renderer_->SavePng(path, static_cast<int>(size.x), static_cast<int>(size.y));
}

}  // namespace ss
