/*
 * Defines the global OpenGL function pointers and fills them by name through SDL, recording
 * whether every lookup succeeded.
 */
#include "engine/render/detail/GlApi.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace ss::gl {

#define SS_GL_DEFINE(type, name) type name = nullptr;
SS_GL_FUNCTIONS(SS_GL_DEFINE)
#undef SS_GL_DEFINE

namespace {
// Holds the result of the latest load, so a failed reload turns it false again.
bool loaded = false;
}

bool LoadFunctions() {
  bool ok = true;
// After the first miss ok is false, which silences further messages while the remaining pointers
// are still looked up.
#define SS_GL_LOAD(type, name)                                                                      \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));                                      \
  if (!name && ok) {                                                                                \
    Log::Error(std::string("OpenGL entry point ") + #name +                                         \
               " is missing: the driver does not offer OpenGL 3.3 core (install libgl1-mesa-dri)"); \
    ok = false;                                                                                     \
  }
  SS_GL_FUNCTIONS(SS_GL_LOAD)
#undef SS_GL_LOAD
  loaded = ok;
  return ok;
}

bool FunctionsLoaded() { return loaded; }

}  // namespace ss::gl
