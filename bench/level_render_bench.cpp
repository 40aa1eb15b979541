// Whole frames of the real play scene drawn offscreen at 540 x 960: the largest shipped level in each
// view, with its guards patrolling. Reports the median frame time (simulation + render + swap) and its
// ratio to the 20 ms budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "game/flow/GameController.h"
#include "game/scenes/GameScenes.h"

namespace ss {
namespace {

void BM_LevelFrame(benchmark::State& state, int level, bool view3d) {
  Log::SetEcho(false);
  const auto game = StartUnattendedGame(7, RunMode::Offscreen);
  Engine& engine = *game;
  if (!engine.ok()) {
    state.SkipWithError("no OpenGL context (offscreen driver)");
    return;
  }
  Prefs::SetInt("CurrentLevel", level);
  Prefs::SetString("3D", view3d ? "true" : "false");
  engine.LoadScene("PlayScene");
  for (int i = 0; i < 3000 && !(GameController::Instance && GameController::Instance->_gameStart); ++i)
    engine.StepFrame();
  std::vector<double> frames;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine.StepFrame();
    frames.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(frames.begin(), frames.end());
  const double median = frames.empty() ? 0.0 : frames[frames.size() / 2];
  state.counters["median_ms"] = median;
  state.counters["ratio_to_20ms"] = median / 20.0;
}

BENCHMARK_CAPTURE(BM_LevelFrame, level30_3d, 30, true)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_LevelFrame, level30_2d, 30, false)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
}  // namespace ss

BENCHMARK_MAIN();
