#include "engine/render/detail/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/detail/GlRenderer.h"

namespace ss {
namespace {

// Runs in a child process: the video driver is chosen once per process.
TEST(WindowDeathTest, AnUnusableVideoDriverGivesNoWindowAndALogLineInsteadOfACrash) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
        Log::SetEcho(false);
        const std::optional<Window> window = Window::Create({"unusable", 64, 64, true});
        const bool logged = Log::Contains("SDL video init failed");
        const bool noRenderer = GlRenderer::Create() == nullptr;
        std::exit(!window && logged && noRenderer ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ss
