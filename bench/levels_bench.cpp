// The navigation mesh rebuild of every shipped layout, as the level build runs it once the pieces are placed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bench/BenchSummary.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "game/flow/GameController.h"
#include "game/level/LevelGenerator.h"
#include "game/scenes/GameScenes.h"

namespace ss {
namespace {

// threads < 0 keeps the play scene's own setting.
void BM_MeshRebuild(benchmark::State& state, int level, int threads) {
  Log::SetEcho(false);
  // Each repetition enters this function again and starts a new game with the same seed, outside
  // the timed loop.
  const auto game = StartUnattendedGame(1);
  Engine& engine = *game;
  Prefs::SetInt("CurrentLevel", level);
  engine.LoadScene("PlayScene");
  // The surface is fetched after play has begun, when the level's pieces are in place; the wait
  // ends after 3000 frames at the latest.
  for (int i = 0; i < 3000 && !(GameController::Instance && GameController::Instance->_gameStart); ++i)
    engine.StepFrame();
  NavMeshSurface* surface = LevelGenerator::Instance->surface.get();
  if (threads >= 0) surface->settings.buildThreads = threads;
  // The geometry does not change between iterations, so each one repeats the same full build.
  for (auto _ : state) benchmark::DoNotOptimize(surface->BuildNavMesh());
}

// RegisterAll and main both form benchmark names from this number, so the lookups follow when it
// changes.
constexpr int kLargestLevel = 30;

void Register(const std::string& name, int level, int threads) {
  benchmark::RegisterBenchmark(name.c_str(), BM_MeshRebuild, level, threads)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(10)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
}

int RegisterAll() {
  for (int level = 1; level <= kLargestLevel; ++level)
    Register("BM_MeshRebuild/level:" + std::to_string(level), level, -1);
  // The tiles built one after another: what a device with no core to spare gets.
  Register("BM_MeshRebuildOneThread/level:" + std::to_string(kLargestLevel), kLargestLevel, 1);
  return 0;
}
// Initialising this constant runs RegisterAll before main, so the benchmarks exist when the
// library looks for them.
const int registered = RegisterAll();

}  // namespace
}  // namespace ss

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double worst = 0.0;
  // The slash in the prefix keeps BM_MeshRebuildOneThread out, so the serial build cannot count as
  // the slowest. A worst of 8 ms prints a ratio of 0.8.
  for (const auto& [name, median] : reporter.Medians())
    if (name.starts_with("BM_MeshRebuild/")) worst = std::max(worst, median);
  if (worst > 0.0)
    bench::PrintGoal("slowest mesh rebuild of the shipped layouts", worst, "ms", "<= 10 ms", worst / 10.0);
  const std::string largest = "/level:" + std::to_string(ss::kLargestLevel);
  // The names must match those made in RegisterAll, here "BM_MeshRebuild/level:30".
  const double parallel = reporter.Median("BM_MeshRebuild" + largest);
  const double serial = reporter.Median("BM_MeshRebuildOneThread" + largest);
  if (parallel > 0.0 && serial > 0.0)
    bench::PrintPeer("largest layout's mesh rebuild, all cores vs one thread", parallel, serial, "ms");
  benchmark::Shutdown();
  return 0;
}
