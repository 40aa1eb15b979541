// The autoplay bot in the headless game, single-threaded, from a fresh store: an hour of game time from
// level 1, and ten minutes from level 125. Game seconds played per wall second over five runs, each in a
// fresh process; the median run stands against the goal.
//
//   autoplay_bench --outcome FILE   plays each case once, untimed, and writes what the bot did there (each
//                                   level's result, then the final report) instead of timing it: a change
//                                   meant only to be faster must leave FILE as it was.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "bench/BenchSummary.h"
#include "bench/ChildProcess.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Report.h"
#include "game/scenes/GameScenes.h"

namespace {

constexpr int kRuns = 5;
constexpr int kFrameRate = 50;

struct Run {
  double speed = 0;  // game seconds per wall second
  int levels = 0;    // levels finished
};

// A fresh game on the home screen, saved at `level`.
std::unique_ptr<ss::Engine> FreshGame(int level) {
  ss::Log::SetEcho(false);
  auto game = ss::StartUnattendedGame(2026);
  ss::Prefs::SetInt("CurrentLevel", level);
  game->LoadScene("HomeScene");
  return game;
}

std::vector<ss::Autoplay::LevelResult> PlayFor(ss::Engine& game, int minutes) {
  return ss::Autoplay(game).Run(ss::Autoplay::kNoLastLevel, minutes * 60 * kFrameRate, nullptr);
}

Run Play(int level, int minutes) {
  const auto game = FreshGame(level);
  const auto start = std::chrono::steady_clock::now();
  const auto results = PlayFor(*game, minutes);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {wall > 0.0 ? ss::Time::time() / wall : 0.0, static_cast<int>(results.size())};
}

bench::Spread speeds[2];

void BM_Autoplay(benchmark::State& state, int level, int minutes, int slot) {
  std::vector<double> runs;
  int levels = 0;
  for (auto _ : state)
    for (int i = 0; i < kRuns; ++i) {
      const Run r = bench::InChild([=] { return Play(level, minutes); });
      if (r.speed <= 0.0) return state.SkipWithError("the game did not run");
      runs.push_back(r.speed);
      levels = r.levels;
    }
  speeds[slot] = bench::SpreadOf(runs);
  state.counters["x_real_time"] = speeds[slot].median;
  state.counters["levels"] = levels;
}
BENCHMARK_CAPTURE(BM_Autoplay, from_level_1_for_60_min, 1, 60, 0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Autoplay, from_level_125_for_10_min, 125, 10, 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Appends one case's outcome to `file`; true once written.
bool WriteOutcome(int level, int minutes, const char* file) {
  const auto game = FreshGame(level);
  const auto results = PlayFor(*game, minutes);
  std::ofstream out(file, std::ios::app);
  out << "from level " << level << " for " << minutes << " min\n";
  for (const auto& r : results)
    out << "level " << r.level << ": " << r.guards << " guards, " << (r.won ? "won" : "lost") << ", "
        << r.attempts << " attempts, " << r.gameSeconds << " s\n";
  out << ss::BuildReport(ss::SceneManager::Active()).dump(1) << "\n";
  return static_cast<bool>(out);
}

int Outcome(const char* file) {
  std::ofstream(file, std::ios::trunc);
  for (const auto& [level, minutes] : {std::pair{1, 60}, std::pair{125, 10}})
    if (!bench::InChild([=] { return WriteOutcome(level, minutes, file); })) return 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--outcome") == 0) return Outcome(argv[2]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (speeds[0].median > 0.0)
    bench::PrintRuns("autoplay, an hour of game time from level 1", speeds[0], "x", ">= 400x real", 400.0);
  if (speeds[1].median > 0.0)
    bench::PrintRuns("autoplay, 10 minutes of game time from level 125", speeds[1], "x", ">= 250x real",
                     250.0);
  benchmark::Shutdown();
  return 0;
}
