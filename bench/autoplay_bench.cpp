// The autoplay bot through the first ten levels from a fresh store, single-threaded: game seconds played
// per wall second, against the goal of 250 times real time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/Autoplay.h"
#include "bench/BenchSummary.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "game/scenes/GameScenes.h"

namespace {

constexpr int kLastLevel = 10;
constexpr int kMaxFrames = 1200 * 50;
constexpr double kGoal = 250.0;
double speed = 0.0;  // game seconds per wall second of the last run

void BM_Autoplay(benchmark::State& state) {
  ss::Log::SetEcho(false);
  double gameSeconds = 0.0, wallSeconds = 0.0;
  size_t levels = 0;
  for (auto _ : state) {
    const auto game = ss::StartUnattendedGame(2026);
    game->LoadScene("HomeScene");
    const auto start = std::chrono::steady_clock::now();
    levels = ss::Autoplay(*game).Run(kLastLevel, kMaxFrames, nullptr).size();
    wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameSeconds = ss::Time::time();
  }
  state.counters["levels"] = static_cast<double>(levels);
  state.counters["game_s"] = gameSeconds;
  speed = gameSeconds / wallSeconds;
  state.counters["x_real_time"] = speed;
}
BENCHMARK(BM_Autoplay)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (speed > 0.0) bench::PrintGoal("autoplay, single-threaded", speed, "x", ">= 250x real", speed / kGoal);
  benchmark::Shutdown();
  return 0;
}
