/*
 * Loads and stores the window's placement as integer preferences. Size and position are checked
 * separately, so a bad value in one does not discard the other.
 */
#include "engine/runtime/WindowMemory.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace ss {
namespace {

constexpr int kMinSide = 200, kMaxSide = 8192;
// Desktops spread over several monitors; anything beyond this is a damaged value.
constexpr int kMaxOffset = 32768;

bool SideOk(int side) { return side >= kMinSide && side <= kMaxSide; }
bool OffsetOk(int offset) { return offset > -kMaxOffset && offset < kMaxOffset; }

}  // namespace

WindowPlacement WindowPlacement::Remembered(glm::ivec2 fallbackSize) {
  WindowPlacement p;
  p.size = fallbackSize;
  // One key is enough to enter: the missing side then reads as 0, fails the bounds check and leads
  // to the fallback with a warning.
  if (Prefs::HasKey("WindowWidth") || Prefs::HasKey("WindowHeight")) {
    const glm::ivec2 size{Prefs::GetInt("WindowWidth", 0), Prefs::GetInt("WindowHeight", 0)};
    if (SideOk(size.x) && SideOk(size.y))
      p.size = size;
    else
      Log::Warn("the saved window size " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                " is out of bounds; the window opens at its default size");
  }
  // Both keys are required here, because a missing one would read as 0, which is a valid offset.
  if (Prefs::HasKey("WindowX") && Prefs::HasKey("WindowY")) {
    const glm::ivec2 at{Prefs::GetInt("WindowX", 0), Prefs::GetInt("WindowY", 0)};
    if (OffsetOk(at.x) && OffsetOk(at.y))
      p.position = at;
    else
      Log::Warn("the saved window position is out of bounds; the window opens centred");
  }
  p.fullscreen = Prefs::GetInt("WindowFullscreen", 0) == 1;
  return p;
}

void WindowPlacement::Remember() const {
  // A size out of bounds is not written, so the one saved earlier stays; an empty position
  // likewise leaves the old keys alone.
  if (SideOk(size.x) && SideOk(size.y)) {
    Prefs::SetInt("WindowWidth", size.x);
    Prefs::SetInt("WindowHeight", size.y);
  }
  if (position) {
    Prefs::SetInt("WindowX", position->x);
    Prefs::SetInt("WindowY", position->y);
  }
  Prefs::SetInt("WindowFullscreen", fullscreen ? 1 : 0);
}

}  // namespace ss
