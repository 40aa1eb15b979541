#pragma once
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/WindowSize.h"

struct SDL_Window;

namespace ss {

/// How to open the game window.
struct WindowDesc {
  /// Title bar text.
  std::string title = "Shadowstep";
  /// Initial client width in screen coordinates [limit: > 0].
  int width = kWindowSize.x;
  /// Initial client height in screen coordinates [limit: > 0].
  int height = kWindowSize.y;
  /// Render without a display through SDL's "offscreen" video driver (EGL + Mesa's software GL).
  bool offscreen = false;
  /// Top-left corner on the desktop, screen coordinates; empty: centred.
  std::optional<glm::ivec2> position{};
  /// Open in desktop fullscreen (ignored offscreen).
  bool fullscreen = false;
};

/// An SDL2 window with an OpenGL 3.3 core context current on the calling thread; vsync is off.
class Window {
 public:
  /// Opens the window and its context and loads the GL entry points; empty (with one log line) on failure.
  static std::optional<Window> Create(const WindowDesc& desc = {});
  Window(Window&& other) noexcept;
  Window& operator=(Window&& other) noexcept;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  /// Destroys the context and window and releases the SDL video subsystem.
  ~Window();

  /// Switches between windowed and desktop fullscreen; no effect offscreen.
  void ToggleFullscreen();
  /// Top-left corner on the desktop, screen coordinates.
  glm::ivec2 Position() const;
  /// Client size in screen coordinates (what WindowDesc asks for).
  glm::ivec2 Size() const;
  /// Whether the window is in desktop fullscreen now.
  bool Fullscreen() const { return fullscreen_; }
  /// Size of the drawable surface in pixels (larger than the window size on high-DPI screens).
  glm::ivec2 DrawableSize() const;
  /// Presents the back buffer; call once per rendered frame.
  void Swap();
  /// Whether this window renders through the offscreen driver (also true when no display was found).
  bool Offscreen() const { return offscreen_; }
  /// The SDL window, for the platform layer's event handling; never null on a live Window.
  SDL_Window* Native() const { return window_; }

 private:
  Window(SDL_Window* window, void* context, bool offscreen);
  void Release();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
  bool fullscreen_ = false;
};

}  // namespace ss

// Offscreen mode sets SDL_VIDEODRIVER=offscreen before SDL's video subsystem starts; SDL 2.26 then
// makes an EGL pbuffer and Mesa answers with llvmpipe, so no DISPLAY (and no Xvfb) is needed. The
// video driver is chosen once per process: a process that opened an offscreen window cannot later
// open an onscreen one. Without any display SDL itself falls back to the offscreen driver (with a warning).
// The SDL video subsystem is reference counted, one count per live Window.
