#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Log.h"
#include "engine/render/detail/GlApi.h"
#include "engine/render/detail/GlRenderer.h"
#include "engine/render/detail/Window.h"

namespace ss {
namespace {

// An OpenGL error made before the first frame is logged by the frame that reads the flag, and not before.
TEST(GlErrorCheckTest, AnErrorIsLoggedByTheFirstFrameThatReadsTheFlag) {
  std::optional<Window> window = Window::Create({"error check test", 64, 64, true});
  if (!window) GTEST_SKIP() << "no OpenGL 3.3 core context: install libegl1 and libgl1-mesa-dri";
  struct Case {
    int checkFrames, framesDrawn;
    bool logged;
  };
  const Case cases[] = {
      {kGlErrorCheckFrames, 1, true},  // the desktop reads it every frame
      {4, 3, false},
      {4, 4, true},
      {0, 1, true},  // out of range: every frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "every " << c.checkFrames << " frames, " << c.framesDrawn << " drawn");
    GlRendererSettings settings;
    settings.errorCheckFrames = c.checkFrames;
    auto renderer = GlRenderer::Create(settings);
    ASSERT_TRUE(renderer);
    Log::Clear();
    gl::glEnable(0xFFFF);  // GL_INVALID_ENUM
    RenderFrame frame;
    for (int i = 0; i < c.framesDrawn; ++i) renderer->Render(frame, 64, 64);
    EXPECT_EQ(Log::Contains("OpenGL error 0x0500"), c.logged);
    gl::glGetError();  // the next case starts clean
  }
}

}  // namespace
}  // namespace ss
