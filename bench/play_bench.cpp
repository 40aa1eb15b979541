// Headless frames of level 125 at 14 guards with the autoplay bot playing: a fixed seed and a fixed
// stretch of play from the moment play opens, five runs, each in a fresh process. The mean frame of each
// run (the bot's own thinking left out) stands against the goal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "bench/BenchSummary.h"
#include "bench/ChildProcess.h"
#include "bench/PlayStretch.h"

namespace {

constexpr int kFrames = 2500;  // 50 s of play
constexpr int kRuns = 5;
constexpr double kGoalMs = 0.10;

struct Run {
  double mean = 0, p99 = 0;
  int guards = 0, kills = 0;
  float walked = 0;
};

Run PlayHeadless() {
  bench::PlayTimes t = bench::PlayStretch(ss::RunMode::Headless, kFrames, false);
  Run r;
  if (t.frames.empty()) return r;
  r.mean = std::accumulate(t.frames.begin(), t.frames.end(), 0.0) / t.frames.size();
  std::sort(t.frames.begin(), t.frames.end());
  r.p99 = t.frames[t.frames.size() * 99 / 100];
  r.guards = t.guards;
  r.kills = t.kills;
  r.walked = t.walked;
  return r;
}

bench::Spread means, p99s;

void BM_HeadlessPlay(benchmark::State& state) {
  std::vector<Run> runs;
  for (auto _ : state)
    for (int i = 0; i < kRuns; ++i) runs.push_back(bench::InChild(PlayHeadless));
  std::vector<double> m, p;
  for (const Run& r : runs) {
    if (r.guards != bench::kPlayGuards) {
      state.SkipWithError(("level 125 drew " + std::to_string(r.guards) + " guards, not 14").c_str());
      return;
    }
    m.push_back(r.mean);
    p.push_back(r.p99);
  }
  means = bench::SpreadOf(m);
  p99s = bench::SpreadOf(p);
  state.counters["mean_ms"] = means.median;
  state.counters["p99_ms"] = p99s.median;
  state.counters["guards"] = runs.front().guards;
  state.counters["kills"] = runs.front().kills;
  state.counters["walked"] = runs.front().walked;
}
BENCHMARK(BM_HeadlessPlay)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (means.median > 0.0)
    bench::PrintRuns("level 125 headless, 14 guards, bot playing: mean frame", means, "ms", "<= 0.10 ms",
                     kGoalMs);
  benchmark::Shutdown();
  return 0;
}
