// The desktop paces frames itself: it sleeps out each frame's budget and waits for focus.
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/FramePresenter.h"

namespace ss {

void Engine::RunWindowed(int maxFrames) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  for (int frame = 0; !quit_ && (maxFrames <= 0 || frame < maxFrames); ++frame) {
    if (!focused_) {
      WaitForFocus();
      last = Clock::now();
      continue;
    }
    const auto frameStart = Clock::now();
    const double elapsed = std::chrono::duration<double>(frameStart - last).count();
    last = frameStart;
    StepFrameWithDelta(std::min(elapsed > 0.0 ? elapsed : NextStep(), kMaxStep));
    const auto budget = std::chrono::duration<double>(NextStep());
    const auto spent = Clock::now() - frameStart;
    if (spent < budget) std::this_thread::sleep_for(budget - spent);
  }
}

void Engine::WaitForFocus() {
  // Like a phone game sent to the background: the clock and the sound stand still until focus returns.
  AudioSystem::Backend().PauseAll(true);
  while (!focused_ && !quit_) {
    std::vector<PointerSample> ignored;
    presenter_->PollEvents(ignored, quit_, focused_);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  AudioSystem::Backend().PauseAll(Time::paused());  // a pause menu keeps the sound held
}

}  // namespace ss
