// The autoplay bot from fresh stores over a range of seeds: how many play every level up to the last
// one within the allowed attempts, and where the others stopped.
//
//   autoplay_seeds --seeds 1-60 [--from 1] [--levels 30] [--attempts 5] [--minutes 60] [--jobs 6]
//                  [--lines 1]
//
// Each seed is a fresh game (in-memory store) started at the boot scene, at level `--from`, and plays
// `--levels` levels from there, in a process of its own, so
// that a seed plays the same whatever ran before it; `--jobs` of them run side by side. One line per
// seed as it ends, then "seeds won within A attempts: K of N".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "app/Autoplay.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "game/scenes/GameScenes.h"

namespace {

struct Range {
  int first = 1, last = 1;
};

std::optional<Range> ParseRange(const std::string& text) {
  const size_t dash = text.find('-');
  char* end = nullptr;
  Range r;
  r.first = static_cast<int>(std::strtol(text.c_str(), &end, 10));
  r.last =
      dash == std::string::npos ? r.first : static_cast<int>(std::strtol(text.c_str() + dash + 1, &end, 10));
  if (r.first < 0 || r.last < r.first) return std::nullopt;
  return r;
}

struct Options {
  Range seeds;
  int from = 1;  // the saved level a fresh store starts at
  int levels = 30;
  int attempts = 5;
  int minutes = 60;    // game minutes per seed
  int jobs = 1;        // seeds played side by side
  bool lines = false;  // one line per level as well
};

std::optional<Options> Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--seeds") {
      const auto r = ParseRange(value);
      if (!r) return std::nullopt;
      o.seeds = *r;
    } else if (key == "--from") {
      o.from = std::atoi(value.c_str());
    } else if (key == "--levels") {
      o.levels = std::atoi(value.c_str());
    } else if (key == "--attempts") {
      o.attempts = std::atoi(value.c_str());
    } else if (key == "--minutes") {
      o.minutes = std::atoi(value.c_str());
    } else if (key == "--jobs") {
      o.jobs = std::atoi(value.c_str());
    } else if (key == "--lines") {
      o.lines = value == "1";
    } else {
      return std::nullopt;
    }
  }
  if (argc % 2 == 0 || o.from < 1 || o.levels < 1 || o.attempts < 1 || o.minutes < 1 || o.jobs < 1)
    return std::nullopt;
  return o;
}

// One seed: whether every level was won within the attempts; prints its line.
bool PlaySeed(int seed, const Options& o) {
  const auto game = ss::StartUnattendedGame(static_cast<uint64_t>(seed));
  ss::Prefs::SetInt("CurrentLevel", o.from);
  if (!game->LoadScene("BootScene")) return false;
  const int last = o.from + o.levels - 1;
  const auto results = ss::Autoplay(*game).Run(last, o.minutes * 60 * 50, o.lines ? &std::cout : nullptr);
  int worst = 0, worstLevel = 0;
  double seconds = 0;
  bool ok = static_cast<int>(results.size()) == o.levels;
  for (const auto& r : results) {
    ok = ok && r.won && r.attempts <= o.attempts;
    seconds += r.gameSeconds;
    if (r.attempts > worst) {
      worst = r.attempts;
      worstLevel = r.level;
    }
  }
  std::printf(
      "seed %d: %zu of %d levels won, most attempts %d (level %d), %.0f s of play%s\n", seed, results.size(),
      o.levels, worst, worstLevel, seconds,
      static_cast<int>(results.size()) < o.levels
          ? (" - stopped at level " + std::to_string(o.from + static_cast<int>(results.size()))).c_str()
          : "");
  std::fflush(stdout);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = Parse(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: autoplay_seeds --seeds A-B [--from N] [--levels N] [--attempts N] [--minutes N]\n");
    return 2;
  }
  ss::Log::SetEcho(false);
  const auto start = std::chrono::steady_clock::now();
  int won = 0, running = 0;
  auto reap = [&] {
    int status = 0;
    if (::wait(&status) > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) ++won;
    --running;
  };
  for (int seed = options->seeds.first; seed <= options->seeds.last; ++seed) {
    if (running == options->jobs) reap();
    const pid_t child = ::fork();
    if (child == 0) std::_Exit(PlaySeed(seed, *options) ? 0 : 1);
    if (child < 0) {
      std::perror("autoplay_seeds: fork");
      return 1;
    }
    ++running;
  }
  while (running > 0) reap();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("seeds won within %d attempts: %d of %d (%.0f s)\n", options->attempts, won,
              options->seeds.last - options->seeds.first + 1, wall);
  return 0;
}
