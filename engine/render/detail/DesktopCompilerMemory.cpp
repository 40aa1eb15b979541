#include <malloc.h>

#include <SDL2/SDL.h>

#include "engine/render/detail/CompilerMemory.h"

namespace ss {

void ReleaseCompilerMemory() {
  // An OpenGL 4.1 entry point, so it is looked up here rather than required of a 3.3 driver.
  using Release = void (*)();
  if (const auto release = reinterpret_cast<Release>(SDL_GL_GetProcAddress("glReleaseShaderCompiler")))
    release();
  // glibc keeps freed pages below the top of the heap; trimming returns them.
  malloc_trim(0);
}

}  // namespace ss
