#pragma once
// Shared by the benchmark programs: the medians of a console run, and one line per figure beside its goal,
// which `make bench` gathers at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

/// Console output plus the median real time of each benchmark, in its own time unit.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.aggregate_name == "median") medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  /// The median of `name` (a benchmark's function name, arguments included), 0 when it did not run.
  double Median(const std::string& name) const {
    const auto it = medians_.find(name);
    return it == medians_.end() ? 0.0 : it->second;
  }
  /// Every median by name.
  const std::map<std::string, double>& Medians() const { return medians_; }

 private:
  std::map<std::string, double> medians_;
};

/// One figure against its goal: `ratio` is value / goal (at most 1 meets a ceiling, at least 1 a floor).
inline void PrintGoal(const char* what, double value, const char* unit, const char* goal, double ratio) {
  std::printf("figure | %-58s | %10.3f %-3s | goal %-12s | %.2f of goal\n", what, value, unit, goal, ratio);
}

/// The fastest, median and slowest of a figure's runs.
struct Spread {
  double min = 0, median = 0, max = 0;
  /// Slowest against fastest: how far one run of the same build strays from the next.
  double ratio() const { return min > 0.0 ? max / min : 0.0; }
};

/// The spread of `runs`; all zero when there are none.
inline Spread SpreadOf(std::vector<double> runs) {
  if (runs.empty()) return {};
  std::sort(runs.begin(), runs.end());
  return {runs.front(), runs[runs.size() / 2], runs.back()};
}

/// One figure over several runs against its goal: the median stands for it, beside the fastest and
/// slowest run and their ratio. `goal` is the ceiling or floor in `unit`; the ratio is median / goal.
inline void PrintRuns(const char* what, const Spread& s, const char* unit, const char* goalText,
                      double goal) {
  std::printf("figure | %-58s | %10.3f %-3s | goal %-12s | %.2f of goal | min %.3f max %.3f spread %.2f\n",
              what, s.median, unit, goalText, goal > 0.0 ? s.median / goal : 0.0, s.min, s.max, s.ratio());
}

/// One figure against a peer measured in the same run.
inline void PrintPeer(const char* what, double ours, double peer, const char* unit) {
  std::printf("figure | %-58s | %10.3f %-3s | peer %8.3f %-3s | ratio %.2f\n", what, ours, unit, peer, unit,
              peer > 0.0 ? ours / peer : 0.0);
}

}  // namespace bench
