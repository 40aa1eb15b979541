#include "engine/render/detail/GlShaders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "engine/render/detail/Window.h"

namespace ss {
namespace {

// Every program the renderer builds, with each set of defines it uses, compiles and links as desktop
// GLSL and as the browser's GLSL ES. A desktop driver of OpenGL 4.3 or later takes GLSL ES 3.00 too, so
// the web target's sources are checked here without a browser.
TEST(GlShadersTest, EveryProgramBuildsForTheDesktopAndForWebGl2) {
  std::optional<Window> window = Window::Create({"shader test", 16, 16, true});
  if (!window) GTEST_SKIP() << "no OpenGL context: install libegl1 and libgl1-mesa-dri";
  int major = 0, minor = 0;
  std::sscanf(reinterpret_cast<const char*>(gl::glGetString(GL_VERSION)), "%d.%d", &major, &minor);
  const bool takesEs = major * 10 + minor >= 43;
  using namespace glshaders;
  struct Case {
    const char* name;
    const char* defines;
    const char* vertex;
    const char* fragment;
  } cases[] = {
      {"plain mesh", "#define FACE\n", kMeshVertex, kMeshFragment},
      {"lit, textured, shadowed mesh", "#define LIT\n#define TEXTURED\n#define SHADOWS\n#define FACE\n",
       kMeshVertex, kMeshFragment},
      {"faceted lit shadowed mesh", "#define LIT\n#define SHADOWS\n#define FACE flat\n", kMeshVertex,
       kMeshFragment},
      {"depth", "", kDepthVertex, kDepthFragment},
      {"floor shadow", "", kFloorShadowVertex, kFloorShadowFragment},
      {"stream", "", kStreamVertex, kStreamFragment},
      {"round stream", "#define ROUND\n", kStreamVertex, kStreamFragment},
      {"radial stream", "#define RADIAL\n", kStreamVertex, kStreamFragment},
  };
  for (ShaderTarget target : {ShaderTarget::Desktop, ShaderTarget::Web}) {
    if (target == ShaderTarget::Web && !takesEs) continue;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (target == ShaderTarget::Web ? " for WebGL 2" : " for the desktop"));
      std::string error;
      const GLuint program = BuildProgram(c.defines, c.vertex, c.fragment, error, target);
      EXPECT_NE(program, 0u) << error;
      if (program) gl::glDeleteProgram(program);
    }
  }
  if (!takesEs) GTEST_SKIP() << "this driver (OpenGL " << major << "." << minor << ") takes no GLSL ES";
}

}  // namespace
}  // namespace ss
