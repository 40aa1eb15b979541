/*
 * Wraps one unattended engine so that a test decides when the game advances. Time moves only
 * through the stepping methods, so a tap needs a step after it before its effect can be seen. The
 * waiting methods test their condition between frames, never in the middle of one.
 */
#include "tests/support/PlayHarness.h"

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "game/flow/GameController.h"
#include "game/scenes/GameScenes.h"

namespace ss::test {

PlayHarness::PlayHarness(uint64_t seed) {
  Log::SetEcho(false);
  // Messages from an earlier test would otherwise satisfy a later search of the log.
  Log::Clear();
  engine_ = StartUnattendedGame(seed);
}

PlayHarness::~PlayHarness() {
  // Ends the engine before echo returns, so its shutdown messages stay quiet.
  engine_.reset();
  Log::SetEcho(true);
}

void PlayHarness::StartLevel(int level) {
  Prefs::SetInt("CurrentLevel", level);
  Load("PlayScene");
}

void PlayHarness::Load(const std::string& name) { engine_->LoadScene(name); }

bool PlayHarness::WaitForPlay(int maxFrames) {
  return StepUntil([] { return GameController::Instance && GameController::Instance->_gameStart; },
                   maxFrames);
}

void PlayHarness::Step(int frames) { engine_->StepFrames(frames); }

// The condition is tested before the first frame, so one that already holds costs none. With
// maxFrames 3 it is tested up to four times, the last after the third frame.
bool PlayHarness::StepUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    engine_->StepFrame();
  }
  return condition();
}

bool PlayHarness::StepUntilAnswered(const std::function<bool()>& condition, double wallSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine_->StepFrame();
    // Headless frames take microseconds: a loaded machine may not have run the server's thread yet.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

void PlayHarness::Tap(Vec2 screen) { engine_->Tap(screen); }

void PlayHarness::TapWorld(Vec3 world) {
  const Camera* cam = Camera::Main();
  // Without a camera the tap is dropped silently.
  if (!cam) return;
  const Vec3 p = cam->WorldToScreenPoint(world);
  Tap({p.x, p.y});
}

GameObject* PlayHarness::Find(const std::string& name) const {
  Scene* scene = SceneManager::ActiveOrNull();
  return scene ? scene->FindIncludingInactive(name) : nullptr;
}

}  // namespace ss::test
