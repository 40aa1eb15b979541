/*
 * Builds the presenter in dependency order: the window first, because it makes the GL context
 * current, then the renderer that draws through that context, and the audio back end only once
 * both exist. A failure on the way returns null with the installed audio back end untouched, and
 * the window already opened is closed by its destructor.
 */
#include "engine/runtime/PresenterFactory.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/detail/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/runtime/WindowMemory.h"
#include "engine/runtime/detail/GlPresenter.h"

namespace ss {

std::unique_ptr<FramePresenter> CreatePresenter(const EngineOptions& options) {
  WindowDesc desc;
  desc.width = options.width;
  desc.height = options.height;
  desc.offscreen = options.mode == RunMode::Offscreen;
  if (options.mode == RunMode::Windowed) {  // where the player left it last time
    const WindowPlacement last = WindowPlacement::Remembered({options.width, options.height});
    desc.width = last.size.x;
    desc.height = last.size.y;
    desc.position = last.position;
    desc.fullscreen = last.fullscreen;
  }
  auto window = Window::Create(desc);
  // Window::Create has already logged its failure, so no second line is written here.
  if (!window) return nullptr;
  auto renderer = GlRenderer::Create();
  if (!renderer) {
    Log::Error("the OpenGL 3.3 renderer could not start; try --headless");
    return nullptr;
  }
  // Offscreen runs are for screenshots and checks: they make no sound.
  if (options.mode == RunMode::Windowed)
    AudioSystem::Install(std::make_unique<SdlAudioBackend>());
  else
    AudioSystem::Install(std::make_unique<NullAudioBackend>());
  return std::make_unique<GlPresenter>(std::move(*window), std::move(renderer));
}

}  // namespace ss
