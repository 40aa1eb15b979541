/*
 * Keeps one pointer state for the whole program, which the frame loop writes through the setters
 * and game code reads through the getters.
 */
#include "engine/core/Input.h"

#include "engine/core/WindowSize.h"

namespace ss {
namespace {

struct PointerState {
  bool down = false, held = false, up = false;
  bool back = false;
  Vec2 screen{kWindowSize};
  // Computed from screen, so it must stay declared after it: members are initialised in order of
  // declaration.
  Vec2 position{screen * 0.5f};
};

PointerState& State() {
  // Never destroyed: a scene still loaded at exit unregisters here in any teardown order.
  static PointerState* s = new PointerState;
  return *s;
}

}  // namespace

bool Input::GetPointerDown() { return State().down; }
bool Input::GetPointer() { return State().held; }
bool Input::GetPointerUp() { return State().up; }
bool Input::GetBackDown() { return State().back; }
void Input::SetBackDown(bool down) { State().back = down; }
Vec2 Input::pointerPosition() { return State().position; }
Vec2 Input::screenSize() { return State().screen; }

void Input::SetFrameState(bool down, bool held, bool up, Vec2 position) {
  // The back flag is not touched here; it stays set until SetBackDown(false) or Reset.
  PointerState& s = State();
  s.down = down;
  s.held = held;
  s.up = up;
  s.position = position;
}

void Input::SetScreenSize(Vec2 size) { State().screen = size; }

void Input::Reset() { State() = PointerState{}; }

}  // namespace ss
