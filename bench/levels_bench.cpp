// The navigation mesh rebuild of every shipped layout, as the level build runs it once the pieces are placed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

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

void BM_MeshRebuild(benchmark::State& state, int level) {
  Log::SetEcho(false);
  const auto game = StartUnattendedGame(1);
  Engine& engine = *game;
  Prefs::SetInt("CurrentLevel", level);
  engine.LoadScene("PlayScene");
  for (int i = 0; i < 3000 && !(GameController::Instance && GameController::Instance->_gameStart); ++i)
    engine.StepFrame();
  NavMeshSurface* surface = LevelGenerator::Instance->surface.get();
  for (auto _ : state) benchmark::DoNotOptimize(surface->BuildNavMesh());
}

int RegisterAll() {
  for (int level = 1; level <= 30; ++level)
    benchmark::RegisterBenchmark(("BM_MeshRebuild/level:" + std::to_string(level)).c_str(), BM_MeshRebuild,
                                 level)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
  return 0;
}
const int registered = RegisterAll();

}  // namespace
}  // namespace ss

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double worst = 0.0;
  for (const auto& [name, median] : reporter.Medians()) worst = std::max(worst, median);
  if (worst > 0.0)
    bench::PrintGoal("slowest mesh rebuild of the shipped layouts", worst, "ms", "<= 10 ms", worst / 10.0);
  benchmark::Shutdown();
  return 0;
}
