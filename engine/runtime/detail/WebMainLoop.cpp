// The browser paces frames: its frame callback runs one game frame each and the page never blocks.
// With a seed every frame is one exact fixed step, so a session repeats; otherwise the step follows
// the page's clock. After `maxFrames` frames the report goes to the page and the loop ends.
#include <emscripten.h>

#include <algorithm>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Report.h"

namespace ss {
namespace {

struct WebLoop {
  Engine& engine;
  int maxFrames = 0;
  int frame = 0;
  double lastMs = 0.0;
};

void PublishReport() {
  const Scene* scene = SceneManager::ActiveOrNull();
  const std::string json = scene ? BuildReport(*scene).dump() : std::string("{}");
  EM_ASM({ Module.publishReport(UTF8ToString($0)); }, json.c_str());
}

}  // namespace

void Engine::RunWindowed(int maxFrames) {
  // Lives on this stack, which the browser keeps: the call below unwinds to the page and never returns.
  WebLoop state{*this, maxFrames, 0, emscripten_get_now()};
  emscripten_set_main_loop_arg(
      [](void* arg) {
        WebLoop& loop = *static_cast<WebLoop*>(arg);
        Engine& e = loop.engine;
        const double now = emscripten_get_now();
        const double elapsed = (now - loop.lastMs) / 1000.0;
        loop.lastMs = now;
        // A hidden page gets no frame callbacks, so the clock and the sound stand still by themselves.
        e.StepFrameWithDelta(e.options_.seed ? e.NextStep() : std::clamp(elapsed, 0.0, kMaxStep));
        ++loop.frame;
        EM_ASM({ Module.afterFrame($0); }, loop.frame);
        if (e.quit_ || (loop.maxFrames > 0 && loop.frame >= loop.maxFrames)) {
          emscripten_cancel_main_loop();
          PublishReport();
        }
      },
      &state, 0, true);
}

}  // namespace ss
