// The shipped program started headless: the time to its first frame and exit, and the peak resident memory
// of ten seconds of play at level 125, each a fresh process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSummary.h"

// Each benchmark iteration launches the game as a child process, waits for it to exit and takes
// its time and memory figures from the kernel's accounting. The samples collect in shared vectors
// that outlive the benchmark functions. The main function reads them after the benchmarks have run
// and prints each set against its goal.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
  double ms = 0.0;     // wall time
  double cpuMs = 0.0;  // user + system time: what the start costs on a machine that is not shared
  double peakMb = 0.0;
};

// For example, 1 s and 250000 us give 1000 + 250 = 1250 ms.
double Ms(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

// The game program beside this benchmark in the build tree.
fs::path Game() {
  // Going up two levels from the resolved executable drops its file name and its own directory, so
  // both programs must keep their relative places in the build tree.
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "shadowstep";
}

Run Spawn(std::vector<std::string> args) {
  const fs::path data = fs::temp_directory_path() / ("shadowstep-bench-" + std::to_string(getpid()));
  // Clearing the directory before the clock starts gives each run an empty one and keeps the
  // deletion out of the measured time.
  fs::remove_all(data);
  args.insert(args.begin(), Game().string());
  args.insert(args.end(), {"--data-dir", data.string()});
  std::vector<char*> argv;
  // These pointers refer into the strings of args, so args must not change between here and the
  // spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  Run run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    // Unlike getrusage with RUSAGE_CHILDREN, wait4 reports this child alone, so an earlier run's
    // peak cannot carry over.
    wait4(pid, &status, 0, &usage);
    run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.cpuMs = Ms(usage.ru_utime) + Ms(usage.ru_stime);
    // Linux gives ru_maxrss in kilobytes, so 20480 becomes 20 MB.
    run.peakMb = usage.ru_maxrss / 1024.0;
  }
  posix_spawn_file_actions_destroy(&quiet);
  fs::remove_all(data);
  return run;
}

std::vector<double> starts, startsCpu, peaks;

void BM_HeadlessStart(benchmark::State& state) {
  for (auto _ : state) {
    const Run run = Spawn({"--headless", "--frames", "1"});
    starts.push_back(run.ms);
    startsCpu.push_back(run.cpuMs);
  }
}
BENCHMARK(BM_HeadlessStart)->Iterations(9)->Unit(benchmark::kMillisecond);

void BM_HeadlessLevelMemory(benchmark::State& state) {
  for (auto _ : state)
    peaks.push_back(
        Spawn({"--headless", "--scene", "PlayScene", "--level", "125", "--frames", "500"}).peakMb);
  state.counters["peak_rss_mb"] = bench::SpreadOf(peaks).median;
}
BENCHMARK(BM_HeadlessLevelMemory)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // A benchmark filter can leave a vector empty, and its summary is then skipped.
  if (!starts.empty()) {
    bench::PrintRuns("headless start to exit after frame 1, wall (9 runs)", bench::SpreadOf(starts), "ms",
                     "<= 50 ms", 50.0);
    bench::PrintRuns("headless start to exit after frame 1, CPU (9 runs)", bench::SpreadOf(startsCpu), "ms",
                     "<= 50 ms", 50.0);
  }
  if (!peaks.empty())
    bench::PrintRuns("headless level 125 peak resident memory (5 runs)", bench::SpreadOf(peaks), "MB",
                     "<= 40 MB", 40.0);
  benchmark::Shutdown();
  return 0;
}
