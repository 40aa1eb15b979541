/*
 * Turns a figure state into a string literal, which callers must not free.
 */
#include "engine/anim/FigureState.h"

namespace ss {

const char* FigureStateName(FigureState state) {
  switch (state) {
    case FigureState::Idle:
      return "idle";
    case FigureState::Walk:
      return "walk";
    case FigureState::Run:
      return "run";
    case FigureState::Shoot:
      return "shoot";
    case FigureState::Die:
      return "die";
  }
  // Reached only for values outside the enumerators.
  return "unknown";
}

}  // namespace ss
