// The real game rendered through SDL's offscreen driver at level 125, in the 2D and the 3D view: mean,
// 99th percentile and worst frame (the level's first frame included), and the resident memory against a
// bare SDL window with a GL context of the same size, each measured in a child process on one llvmpipe
// thread. Each view is played five times and reported by its run with the median mean frame.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "bench/BenchSummary.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/detail/Window.h"
#include "engine/runtime/Engine.h"
#include "game/flow/GameController.h"
#include "game/scenes/GameScenes.h"

namespace {

constexpr int kLevel = 125;
constexpr int kFrames = 400;
// Runs per view. The machine is shared, and one run of a build can be a third slower than the next; the
// run with the median mean frame stands for the view.
constexpr int kRuns = 5;
constexpr double kMeanGoalMs = 10.0;
constexpr double kRssGoalMb = 120.0;

double ResidentMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0.0;
}

// Time the driver's rasterizer threads have spent running, in ms: the frame's drawing work, against which
// the mean frame shows the time they sat waiting for work.
double RasterizerBusyMs() {
  double ns = 0.0;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return 0.0;
  while (const dirent* t = readdir(tasks)) {
    const std::string dir = std::string("/proc/self/task/") + t->d_name;
    std::string name;
    std::getline(std::ifstream(dir + "/comm"), name);
    double run = 0.0;
    if (name.rfind("llvmpipe", 0) == 0 && (std::ifstream(dir + "/schedstat") >> run)) ns += run;
  }
  closedir(tasks);
  return ns / 1e6;
}

struct Figures {
  double mean = 0, p99 = 0, first = 0, worst = 0, rss = 0, busy = 0;
};

// Runs in a child process of its own, so neither view's figures carry the other's memory.
template <typename F>
auto InChild(F measure) -> decltype(measure()) {
  using Result = decltype(measure());
  Result result{};
  int fds[2];
  if (pipe(fds) != 0) return result;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const Result r = measure();
    (void)!write(fds[1], &r, sizeof r);
    _exit(0);
  }
  close(fds[1]);
  (void)!read(fds[0], &result, sizeof result);
  close(fds[0]);
  waitpid(child, nullptr, 0);
  return result;
}

// A bare window and context, two swapped frames: the floor any offscreen run stands on.
double BareContextMb() {
  setenv("LP_NUM_THREADS", "1", 1);
  double mb = 0.0;
  if (auto window = ss::Window::Create({"bare", 540, 960, true})) {
    window->Swap();
    window->Swap();
    mb = ResidentMb();
  }
  return mb;
}

Figures PlayLevel(bool threeD) {
  Figures f;
  setenv("LP_NUM_THREADS", "1", 1);  // read when the driver loads, in this child
  ss::Log::SetEcho(false);
  auto engine = ss::StartUnattendedGame(5, ss::RunMode::Offscreen);
  if (!engine->ok()) return f;
  ss::Prefs::SetInt("CurrentLevel", kLevel);
  ss::Prefs::SetString("3D", threeD ? "true" : "false");
  engine->LoadScene("PlayScene");
  // The level's build frames first; the first play frame is counted with the rest.
  for (int i = 0; i < 3000 && !(ss::GameController::Instance && ss::GameController::Instance->_gameStart);
       ++i)
    engine->StepFrame();
  using Clock = std::chrono::steady_clock;
  std::vector<double> frames;
  const double busyBefore = RasterizerBusyMs();
  for (int i = 0; i < kFrames; ++i) {
    const auto start = Clock::now();
    engine->StepFrame();
    frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  f.busy = (RasterizerBusyMs() - busyBefore) / kFrames;
  f.first = frames.front();
  f.mean = std::accumulate(frames.begin(), frames.end(), 0.0) / frames.size();
  std::sort(frames.begin(), frames.end());
  f.p99 = frames[frames.size() * 99 / 100];
  f.worst = frames.back();
  f.rss = ResidentMb();
  return f;
}

void BM_OffscreenLevel(benchmark::State& state) {
  const bool threeD = state.range(0) != 0;
  std::vector<Figures> runs;
  double bare = 0.0;
  for (auto _ : state) {
    bare = InChild(BareContextMb);
    for (int i = 0; i < kRuns; ++i) runs.push_back(InChild([threeD] { return PlayLevel(threeD); }));
  }
  std::sort(runs.begin(), runs.end(), [](const Figures& a, const Figures& b) { return a.mean < b.mean; });
  const Figures f = runs[runs.size() / 2];
  if (f.mean <= 0.0) {
    state.SkipWithError("no OpenGL context (offscreen driver)");
    return;
  }
  state.counters["mean_ms"] = f.mean;
  state.counters["fastest_mean_ms"] = runs.front().mean;
  state.counters["slowest_mean_ms"] = runs.back().mean;
  state.counters["p99_ms"] = f.p99;
  state.counters["first_ms"] = f.first;
  state.counters["worst_ms"] = f.worst;
  state.counters["rss_mb"] = f.rss;
  state.counters["bare_gl_mb"] = bare;
  state.counters["raster_busy_ms"] = f.busy;
  const std::string view =
      threeD ? "level 125 offscreen 3D, 1 llvmpipe thread: " : "level 125 offscreen 2D, 1 llvmpipe thread: ";
  bench::PrintGoal((view + "mean frame").c_str(), f.mean, "ms", "<= 10 ms", f.mean / kMeanGoalMs);
  bench::PrintGoal((view + "p99 / mean").c_str(), f.p99 / f.mean, "", "<= 2", f.p99 / f.mean / 2.0);
  bench::PrintGoal((view + "first frame / mean").c_str(), f.first / f.mean, "", "<= 2",
                   f.first / f.mean / 2.0);
  bench::PrintGoal((view + "resident memory").c_str(), f.rss, "MB", "<= 120 MB", f.rss / kRssGoalMb);
  bench::PrintPeer((view + "memory vs a bare GL context").c_str(), f.rss, bare, "MB");
  bench::PrintPeer((view + "mean frame vs its rasterizer busy time").c_str(), f.mean, f.busy, "ms");
  bench::PrintPeer((view + "slowest vs fastest mean of the runs").c_str(), runs.back().mean,
                   runs.front().mean, "ms");
}
BENCHMARK(BM_OffscreenLevel)->ArgName("3d")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
