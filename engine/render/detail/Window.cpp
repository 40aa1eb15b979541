/*
 * Brings up SDL video, a window and an OpenGL context in that order, and tears them down in
 * reverse. Create undoes the finished steps by hand until a Window owns them; from then on the
 * destructor does it. A null window_ marks an object that owns nothing, which lets moves hand the
 * resources over without a second teardown. The driver SDL really chose, not the one requested,
 * decides whether a window counts as offscreen.
 */
#include "engine/render/detail/Window.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/detail/GlApi.h"

namespace ss {

namespace {

bool StartVideo(bool offscreen) {
  // The hint must come before the init call, where SDL picks its driver. If video already runs,
  // that call only adds a reference and the earlier driver stays.
  if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("Window: SDL video init failed (") + SDL_GetError() +
               (offscreen
                    ? "); the offscreen driver needs libegl1 and libgl1-mesa-dri, and SDL_VIDEODRIVER unset"
                    : "); set DISPLAY or WAYLAND_DISPLAY, or run with --offscreen"));
    return false;
  }
  return true;
}

bool OnOffscreenDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") == 0;
}

// The browser offers OpenGL ES 3.0 as WebGL 2; the renderer keeps to what both have.
void SetContextAttributes() {
#ifdef __EMSCRIPTEN__
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // floor shadows mark each pixel once
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

// Mesa keeps start-up allocations in globals it never frees; once SDL unloads EGL and the driver
// those read as leaks under LeakSanitizer. Pinning the loaded GL libraries keeps them reachable
// (and makes reopening a window cheap).
void PinGlDriverLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name &&
            (std::strstr(name, "libEGL") || std::strstr(name, "libGLX") || std::strstr(name, "_dri.so") ||
             std::strstr(name, "libLLVM") || std::strstr(name, "libglapi")))
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);  // never closed: the point is to stay
        // Zero keeps the walk going; any other value would end it before later libraries are
        // pinned.
        return 0;
      },
      nullptr);
}

}  // namespace

std::optional<Window> Window::Create(const WindowDesc& desc) {
  if (!StartVideo(desc.offscreen)) return std::nullopt;
  const bool offscreen = OnOffscreenDriver();
  // A mismatch only warns: the window still opens, in the mode of the driver that is running.
  if (offscreen != desc.offscreen)
    Log::Warn(offscreen ? "Window: no display found, rendering offscreen; set DISPLAY to see the window"
                        : std::string("Window: asked for offscreen but SDL video already runs on '") +
                              SDL_GetCurrentVideoDriver() + "'; start the process in one mode only");
  // SDL reads these while creating the window and context, so they must be set before both.
  SetContextAttributes();
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  const int x = desc.position ? desc.position->x : SDL_WINDOWPOS_CENTERED;
  const int y = desc.position ? desc.position->y : SDL_WINDOWPOS_CENTERED;
  SDL_Window* window = SDL_CreateWindow(desc.title.c_str(), x, y, desc.width, desc.height, flags);
  if (!window) {
    Log::Error(std::string("Window: SDL_CreateWindow failed (") + SDL_GetError() + ")");
    // StartVideo took a reference that no Window owns yet, so this path has to give it back.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return std::nullopt;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    Log::Error(std::string("Window: no OpenGL 3.3 core context (") + SDL_GetError() +
               "); install libgl1-mesa-dri for Mesa's software renderer");
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return std::nullopt;
  }
  // Needs the context first: creating it is what brings the driver libraries into the process.
  PinGlDriverLibraries();
  Window result(window, context, offscreen);
  if (desc.fullscreen && !offscreen) result.ToggleFullscreen();
  // From here a failure needs no manual cleanup, since the destructor of result frees the context,
  // window and video reference.
  if (!gl::LoadFunctions()) return std::nullopt;
  SDL_GL_SetSwapInterval(0);
  Log::Info(std::string("Window: OpenGL ") + reinterpret_cast<const char*>(gl::glGetString(GL_VERSION)) +
            " on " + reinterpret_cast<const char*>(gl::glGetString(GL_RENDERER)) + " (" +
            SDL_GetCurrentVideoDriver() + " driver)");
  return result;
}

Window::Window(SDL_Window* window, void* context, bool offscreen)
    : window_(window), context_(context), offscreen_(offscreen) {}

// Leaves the source with null pointers, so its destructor does nothing and the video reference is
// returned once. Create relies on this when result moves into the optional.
Window::Window(Window&& other) noexcept
    : window_(std::exchange(other.window_, nullptr)),
      context_(std::exchange(other.context_, nullptr)),
      offscreen_(other.offscreen_),
      fullscreen_(other.fullscreen_) {}

Window& Window::operator=(Window&& other) noexcept {
  if (this != &other) {
    // Frees this object's own window first; overwriting the pointers would leak it and keep its
    // video reference.
    Release();
    window_ = std::exchange(other.window_, nullptr);
    context_ = std::exchange(other.context_, nullptr);
    offscreen_ = other.offscreen_;
    fullscreen_ = other.fullscreen_;
  }
  return *this;
}

Window::~Window() { Release(); }

void Window::Release() {
  if (!window_) return;
  // The context goes before the window it was made for, and the subsystem that made both goes
  // last.
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  window_ = nullptr;
  context_ = nullptr;
}

void Window::ToggleFullscreen() {
  if (offscreen_) return;
  const Uint32 mode = fullscreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (SDL_SetWindowFullscreen(window_, mode) != 0) {
    Log::Warn(std::string("Window: fullscreen switch failed (") + SDL_GetError() + "); staying as is");
    return;
  }
  // Flipped only once SDL has accepted, so a refused switch leaves the flag as it was and the next
  // call tries the same mode again.
  fullscreen_ = !fullscreen_;
}

glm::ivec2 Window::Position() const {
  glm::ivec2 p{0};
  SDL_GetWindowPosition(window_, &p.x, &p.y);
  return p;
}

glm::ivec2 Window::Size() const {
  glm::ivec2 s{0};
  SDL_GetWindowSize(window_, &s.x, &s.y);
  return s;
}

glm::ivec2 Window::DrawableSize() const {
  glm::ivec2 size{0};
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace ss
