// The first navigation mesh build of every shipped layout, cold: each run is a fresh process pinned to 1
// or 3 cores that loads the play scene at that level, and the build the level load waits for is timed.
// Five runs a layout; the slowest layout's median stands against the goal.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchSummary.h"
#include "bench/ChildProcess.h"
#include "engine/core/Log.h"
#include "engine/nav/NavSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "game/flow/GameController.h"
#include "game/level/LevelChain.h"
#include "game/scenes/GameScenes.h"

namespace {

constexpr int kRuns = 5;

struct Build {
  double ms = 0.0;
  bool ok = false;
};

Build FirstBuild(int level) {
  ss::Log::SetEcho(false);
  const auto game = ss::StartUnattendedGame(1);
  ss::Prefs::SetInt("CurrentLevel", level);
  game->LoadScene("PlayScene");
  for (int i = 0; i < 3000 && !(ss::GameController::Instance && ss::GameController::Instance->_gameStart);
       ++i)
    game->StepFrame();
  return {ss::NavSystem::LastBuildMs(), ss::NavSystem::Mesh().HasMesh()};
}

struct Slowest {
  int level = 0;
  bench::Spread spread;
};
Slowest slowest[4];  // by core count

void BM_ColdNavBuild(benchmark::State& state) {
  const int cores = static_cast<int>(state.range(0));
  Slowest worst;
  for (auto _ : state) {
    for (int level = 1; level <= ss::LevelChain::kShippedLevels; ++level) {
      std::vector<double> runs;
      for (int r = 0; r < kRuns; ++r) {
        const Build b = bench::InChild([level] { return FirstBuild(level); }, cores);
        if (!b.ok) {
          state.SkipWithError(
              ("level " + std::to_string(level) + " built no mesh on " + std::to_string(cores) + " cores")
                  .c_str());
          return;
        }
        runs.push_back(b.ms);
      }
      const bench::Spread s = bench::SpreadOf(runs);
      state.counters["level" + std::to_string(level) + "_ms"] = s.median;
      if (s.median > worst.spread.median) worst = {level, s};
    }
  }
  state.counters["slowest_level"] = worst.level;
  state.counters["slowest_ms"] = worst.spread.median;
  slowest[cores] = worst;
}
BENCHMARK(BM_ColdNavBuild)->ArgName("cores")->Arg(1)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

void Print(int cores, double goal) {
  const Slowest& w = slowest[cores];
  if (w.level == 0) return;
  const std::string what = "slowest cold nav build of the shipped layouts, " + std::to_string(cores) +
                           (cores == 1 ? " core" : " cores") + " (level " + std::to_string(w.level) + ")";
  bench::PrintRuns(what.c_str(), w.spread, "ms", (cores == 1 ? "<= 20 ms" : "<= 10 ms"), goal);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  Print(3, 10.0);
  Print(1, 20.0);
  benchmark::Shutdown();
  return 0;
}
