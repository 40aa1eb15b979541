/*
 * Holds the game clock in one process-wide struct that BeginFrame advances and the getters read.
 * The pause flag is only stored: BeginFrame adds whatever step it is given, so the caller must
 * pass 0 to hold time still.
 */
#include "engine/core/Time.h"

#include <cassert>

namespace ss {
namespace {

struct Clock {
  double time = 0.0;
  float delta = 0.f;
  uint64_t frame = 0;
  int targetFps = 60;
  bool paused = false;
};

Clock& TheClock() {
  // Never destroyed: a scene still loaded at exit unregisters here in any teardown order.
  static Clock* clock = new Clock;
  return *clock;
}

}  // namespace

double Time::time() { return TheClock().time; }
float Time::deltaTime() { return TheClock().delta; }
float Time::fixedDeltaTime() { return 0.02f; }
uint64_t Time::frameCount() { return TheClock().frame; }
int Time::targetFrameRate() { return TheClock().targetFps; }
bool Time::paused() { return TheClock().paused; }
void Time::SetPaused(bool paused) { TheClock().paused = paused; }

void Time::SetTargetFrameRate(int fps) {
  assert(fps > 0);
  // Where asserts are compiled out, a rate of zero or less becomes 60.
  TheClock().targetFps = fps > 0 ? fps : 60;
}

void Time::BeginFrame(double dt) {
  Clock& c = TheClock();
  c.time += dt;
  c.delta = static_cast<float>(dt);
  ++c.frame;
}

void Time::Reset() { TheClock() = Clock{}; }

}  // namespace ss
