// The browser paces frames: its frame callback runs one game frame each and the page never blocks.
// With a seed every frame is one exact fixed step, so a session repeats; otherwise the step follows
// the page's clock. After `maxFrames` frames the report goes to the page and the frames stop.
// A seeded run gives the network no game time: while an HTTP answer is still to arrive, animation frames
// pass without a game frame (each request ends by its own time limit), so every answer lands at the same
// frame whatever the network's speed.
//
// RunWindowed cannot return while the game runs (its callers own the engine), so it hands control to
// the page for good. Everything up the stack stays alive: the page moves the stack pointer below this
// call once it has unwound, and every later call from the page, frames and input events alike, runs
// below it.
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/stack.h>

#include <algorithm>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Report.h"

namespace ss {
namespace {

struct WebLoop {
  Engine& engine;
  int maxFrames = 0;
  int frame = 0;
  double lastMs = 0.0;
  bool (*step)(WebLoop&) = nullptr;
};

void PublishReport() {
  const Scene* scene = SceneManager::ActiveOrNull();
  const std::string json = scene ? BuildReport(*scene).dump() : std::string("{}");
  EM_ASM({ Module.publishReport(UTF8ToString($0)); }, json.c_str());
}

// Room for RunWindowed's own last calls between the stack pointer read and the hand-over.
constexpr uintptr_t kHandOverBytes = 4096;

}  // namespace

void Engine::RunWindowed(int maxFrames) {
  WebLoop loop{*this, maxFrames, 0, emscripten_get_now()};
  loop.step = [](WebLoop& l) {
    Engine& e = l.engine;
    if (e.options_.seed && !HttpClient::Main().Settled()) return true;
    const double now = emscripten_get_now();
    const double elapsed = (now - l.lastMs) / 1000.0;
    l.lastMs = now;
    // A hidden page gets no frame callbacks; the step after it is cut like any stall.
    e.StepFrameWithDelta(e.options_.seed ? e.NextStep() : std::clamp(elapsed, 0.0, kMaxStep));
    ++l.frame;
    EM_ASM({ Module.afterFrame($0); }, l.frame);
    const bool done = e.quit_ || (l.maxFrames > 0 && l.frame >= l.maxFrames);
    if (done) PublishReport();
    return !done;
  };
  const uintptr_t below = (emscripten_stack_get_current() - kHandOverBytes) & ~uintptr_t(15);
  EM_ASM({ Module.startFrames($0, $1); }, below, &loop);
  emscripten_unwind_to_js_event_loop();
}

}  // namespace ss

/// One browser frame of the loop RunWindowed started; false once the frames are over.
extern "C" EMSCRIPTEN_KEEPALIVE int ss_web_frame(void* loop) {
  auto& l = *static_cast<ss::WebLoop*>(loop);
  return l.step(l) ? 1 : 0;
}
