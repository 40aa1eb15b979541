// The real game rendered through SDL's offscreen driver at level 125 with 14 guards and the autoplay
// bot playing, in the 2D and the 3D view: mean, 99th percentile and worst frame (the first play frame
// included), and the resident memory as a ratio to a bare SDL window with a GL context of the same size,
// each measured in a fresh child process on one llvmpipe thread, and the resident memory of both split by
// kind. Each view is played five times; every figure is the median of the runs, beside the fastest and the
// slowest.
#include <benchmark/benchmark.h>
#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchSummary.h"
#include "bench/ChildProcess.h"
#include "bench/PlayStretch.h"
#include "engine/render/detail/Window.h"

namespace {

constexpr int kFrames = 400;
// Runs per view. The machine is shared, and one run of a build can be a third slower than the next.
constexpr int kRuns = 5;
constexpr double kMeanGoalMs = 10.0;
constexpr double kMemoryGoal = 1.5;  // times the bare context

double ResidentMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0.0;
}

// Resident memory by kind, MB: the heap (ours and the driver's allocations), anonymous mappings (large
// allocations, thread arenas, the driver's machine code), the driver's own files (Mesa, its LLVM compiler,
// whose pages a compile touches, and its shader cache's index) and every other file or mapping.
struct Resident {
  double heap = 0, anonymous = 0, driver = 0, other = 0;
};
constexpr std::pair<const char*, double Resident::*> kKinds[] = {{"heap", &Resident::heap},
                                                                 {"anonymous mappings", &Resident::anonymous},
                                                                 {"driver files", &Resident::driver},
                                                                 {"other files", &Resident::other}};

Resident ResidentByKind() {
  Resident r;
  double* kind = nullptr;
  std::ifstream smaps("/proc/self/smaps");
  for (std::string line; std::getline(smaps, line);) {
    if (line.rfind("Rss:", 0) == 0) {
      if (kind) *kind += std::stod(line.substr(4)) / 1024.0;
      continue;
    }
    // A mapping starts with its address range: "start-end perms offset device inode [path]".
    const size_t dash = line.find('-');
    if (dash == 0 || dash == std::string::npos || line.find(' ') < dash ||
        !std::all_of(line.begin(), line.begin() + dash, [](char c) { return std::isxdigit(c); }))
      continue;
    std::string path;
    size_t at = 0;
    for (int field = 0; field < 5 && at != std::string::npos; ++field)
      at = line.find_first_not_of(' ', line.find(' ', at));
    if (at != std::string::npos) path = line.substr(at);
    if (path == "[heap]")
      kind = &r.heap;
    else if (path.empty())
      kind = &r.anonymous;
    else if (path.find("libLLVM") != std::string::npos || path.find("/dri/") != std::string::npos ||
             path.find("mesa_shader_cache") != std::string::npos)
      kind = &r.driver;
    else
      kind = &r.other;
  }
  return r;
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

struct Memory {
  double total = 0;
  Resident kinds;
};

struct Figures {
  double mean = 0, p99 = 0, first = 0, worst = 0, rss = 0, busy = 0, bare = 0;
  Resident kinds, bareKinds;
  int guards = 0;
};

// A bare window and context, two swapped frames: the floor any offscreen run stands on.
Memory BareContext() {
  setenv("LP_NUM_THREADS", "1", 1);  // read when the driver loads, in this child
  Memory m;
  if (auto window = ss::Window::Create({"bare", 540, 960, true})) {
    window->Swap();
    window->Swap();
    m = {ResidentMb(), ResidentByKind()};
  }
  return m;
}

Figures PlayLevel(bool threeD) {
  Figures f;
  setenv("LP_NUM_THREADS", "1", 1);
  double busyBefore = 0.0;
  const bench::PlayHooks hooks{[&] { busyBefore = RasterizerBusyMs(); },
                               [&] {
                                 f.busy = (RasterizerBusyMs() - busyBefore) / kFrames;
                                 f.rss = ResidentMb();
                                 f.kinds = ResidentByKind();
                               }};
  bench::PlayTimes t = bench::PlayStretch(ss::RunMode::Offscreen, kFrames, threeD, hooks);
  if (t.frames.empty()) return {};
  f.guards = t.guards;
  f.first = t.frames.front();
  f.mean = std::accumulate(t.frames.begin(), t.frames.end(), 0.0) / t.frames.size();
  std::sort(t.frames.begin(), t.frames.end());
  f.p99 = t.frames[t.frames.size() * 99 / 100];
  f.worst = t.frames.back();
  return f;
}

struct ViewFigures {
  bench::Spread mean, p99Ratio, firstRatio, memoryRatio, rss, bare, busy;
  Resident kinds, bareKinds;  // medians
};
ViewFigures views[2];

template <typename F>
bench::Spread Over(const std::vector<Figures>& runs, F figure) {
  std::vector<double> v;
  for (const Figures& r : runs) v.push_back(figure(r));
  return bench::SpreadOf(v);
}

void BM_OffscreenLevel(benchmark::State& state) {
  const bool threeD = state.range(0) != 0;
  std::vector<Figures> runs;
  for (auto _ : state)
    for (int i = 0; i < kRuns; ++i) {
      // The bare context is measured beside each run, under the same load and thread count.
      const Memory bare = bench::InChild(BareContext);
      runs.push_back(bench::InChild([threeD] { return PlayLevel(threeD); }));
      runs.back().bare = bare.total;
      runs.back().bareKinds = bare.kinds;
    }
  for (const Figures& r : runs) {
    if (r.mean <= 0.0 || r.bare <= 0.0) return state.SkipWithError("no OpenGL context (offscreen driver)");
    if (r.guards != bench::kPlayGuards)
      return state.SkipWithError(("level 125 drew " + std::to_string(r.guards) + " guards, not 14").c_str());
  }
  ViewFigures& v = views[threeD];
  v.mean = Over(runs, [](const Figures& r) { return r.mean; });
  v.p99Ratio = Over(runs, [](const Figures& r) { return r.p99 / r.mean; });
  v.firstRatio = Over(runs, [](const Figures& r) { return r.first / r.mean; });
  v.memoryRatio = Over(runs, [](const Figures& r) { return r.rss / r.bare; });
  v.rss = Over(runs, [](const Figures& r) { return r.rss; });
  v.bare = Over(runs, [](const Figures& r) { return r.bare; });
  v.busy = Over(runs, [](const Figures& r) { return r.busy; });
  for (const auto& [name, kind] : kKinds) {
    v.kinds.*kind = Over(runs, [kind = kind](const Figures& r) { return r.kinds.*kind; }).median;
    v.bareKinds.*kind = Over(runs, [kind = kind](const Figures& r) { return r.bareKinds.*kind; }).median;
  }
  state.counters["mean_ms"] = v.mean.median;
  state.counters["p99_ms"] = Over(runs, [](const Figures& r) { return r.p99; }).median;
  state.counters["worst_ms"] = Over(runs, [](const Figures& r) { return r.worst; }).median;
  state.counters["rss_mb"] = v.rss.median;
  state.counters["bare_gl_mb"] = v.bare.median;
  state.counters["raster_busy_ms"] = v.busy.median;
}

void Print(bool threeD) {
  const ViewFigures& v = views[threeD];
  if (v.mean.median <= 0.0) return;
  const std::string view = threeD ? "level 125 offscreen 3D, bot, 1 llvmpipe thread: "
                                  : "level 125 offscreen 2D, bot, 1 llvmpipe thread: ";
  bench::PrintRuns((view + "mean frame").c_str(), v.mean, "ms", "<= 10 ms", kMeanGoalMs);
  bench::PrintRuns((view + "p99 / mean").c_str(), v.p99Ratio, "", "<= 2", 2.0);
  bench::PrintRuns((view + "first frame / mean").c_str(), v.firstRatio, "", "<= 2", 2.0);
  bench::PrintRuns((view + "memory / bare GL context").c_str(), v.memoryRatio, "", "<= 1.5", kMemoryGoal);
  bench::PrintPeer((view + "resident memory vs a bare GL context").c_str(), v.rss.median, v.bare.median,
                   "MB");
  for (const auto& [name, kind] : kKinds)
    bench::PrintPeer((view + "resident " + name + " vs the bare context's").c_str(), v.kinds.*kind,
                     v.bareKinds.*kind, "MB");
  bench::PrintPeer((view + "mean frame vs its rasterizer busy time").c_str(), v.mean.median, v.busy.median,
                   "ms");
}

BENCHMARK(BM_OffscreenLevel)->ArgName("3d")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  Print(false);
  Print(true);
  benchmark::Shutdown();
  return 0;
}
