// Long patrols with the player switched off: every guard of every level and seed asked for walks for
// the given game minutes, and any guard that is not stopped yet stays in place is reported as frozen.
//   patrol_soak --levels 3-40 --seeds 1-9 --minutes 10
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "game/flow/GameController.h"
#include "game/level/LevelGenerator.h"
#include "game/scenes/GameScenes.h"

namespace ss {
namespace {

// A guard is frozen when it has not moved this far in this much game time without being stopped.
constexpr float kFrozenMove = 0.1f;
constexpr double kFrozenSeconds = 10.0;
constexpr int kMaxFramesToPlay = 3000;

// Both ends are included; the defaults, 0 and -1, form an empty range.
struct Range {
  int first = 0;
  int last = -1;
};

// "A-B" or "N"; false on anything else.
bool ParseRange(std::string_view text, Range& range) {
  // The search starts at index 1, so a leading minus belongs to the number: "3-40" splits at the
  // dash, while "-3" is one value, used for both ends.
  const auto dash = text.find('-', 1);
  const std::string_view a = text.substr(0, dash);
  const std::string_view b = dash == std::string_view::npos ? a : text.substr(dash + 1);
  const auto ra = std::from_chars(a.data(), a.data() + a.size(), range.first);
  const auto rb = std::from_chars(b.data(), b.data() + b.size(), range.last);
  // The end pointers must reach the end of each part, which rejects "3x", and a reversed range
  // such as "9-3" fails as well. `range` may already have been written when the result is false.
  return ra.ec == std::errc{} && ra.ptr == a.data() + a.size() && rb.ec == std::errc{} &&
         rb.ptr == b.data() + b.size() && range.first <= range.last;
}

// `anchor` is where the guard last counted as moving and `since` the game time of that moment.
// `frozen` is never cleared, so a guard is reported once.
struct Watch {
  Ref<GameObject> guard;
  Vec3 anchor{0.f};
  double since = 0.0;
  bool frozen = false;
};

struct RunResult {
  int guards = 0;
  int frozen = 0;
  bool started = true;
};

// Plays one level with one seed and prints a line for each guard that freezes.
RunResult SoakOne(int level, int seed, double minutes) {
  RunResult result;
  const auto game = StartUnattendedGame(static_cast<uint64_t>(seed));
  Engine& engine = *game;
  Prefs::SetInt("CurrentLevel", level);
  engine.LoadScene("PlayScene");
  for (int i = 0; i < kMaxFramesToPlay && !(GameController::Instance && GameController::Instance->_gameStart);
       ++i)
    engine.StepFrame();
  LevelGenerator* generator = LevelGenerator::Instance.get();
  if (!generator || !GameController::Instance || !GameController::Instance->_gameStart) {
    std::printf("level %d seed %d: play never started\n", level, seed);
    result.started = false;
    return result;
  }
  if (generator->Player) generator->Player->SetActive(false);

  std::vector<Watch> watches;
  for (const Ref<GameObject>& guard : generator->AiPlayers)
    if (guard) watches.push_back({guard, guard->transform().position(), Time::time()});
  result.guards = static_cast<int>(watches.size());

  // The limit is game time: 10 minutes are 600 s of Time::time(), however long the frames take to
  // compute.
  const double end = Time::time() + minutes * 60.0;
  while (Time::time() < end) {
    engine.StepFrame();
    const double now = Time::time();
    for (Watch& w : watches) {
      // The reference is tested again each frame, so a guard whose object is gone drops out of the
      // watch.
      if (!w.guard || w.frozen) continue;
      const NavMeshAgent* agent = w.guard->GetComponent<NavMeshAgent>();
      const Vec3 p = w.guard->transform().position();
      // Distance is measured from the anchor, not from the last frame, so slow walking counts: at
      // 0.03 a frame the fourth frame passes 0.1 and moves the anchor. Jitter within 0.1 does not.
      // A stopped guard restarts its clock each frame.
      if (!agent || agent->isStopped() || Distance(p, w.anchor) >= kFrozenMove) {
        w.anchor = p;
        w.since = now;
      } else if (now - w.since >= kFrozenSeconds) {
        w.frozen = true;
        ++result.frozen;
        std::printf("level %d seed %d: %s frozen at (%.2f, %.2f) since %.1f s\n", level, seed,
                    w.guard->name().c_str(), p.x, p.z, w.since);
      }
    }
  }
  return result;
}

// Exit code 2 marks bad arguments, apart from the 1 that main returns for a failed soak.
int Usage() {
  std::fprintf(stderr, "usage: patrol_soak --levels A-B|N --seeds A-B|N --minutes M\n");
  return 2;
}

}  // namespace
}  // namespace ss

int main(int argc, char** argv) {
  using namespace ss;
  Range levels{3, 40}, seeds{1, 9};
  double minutes = 10.0;
  // Arguments are read in pairs of key and value; an unknown key or a bad value ends the run
  // before any level starts.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view key = argv[i], value = argv[i + 1];
    bool ok = true;
    if (key == "--levels")
      ok = ParseRange(value, levels);
    else if (key == "--seeds")
      ok = ParseRange(value, seeds);
    else if (key == "--minutes")
      ok = std::from_chars(value.data(), value.data() + value.size(), minutes).ec == std::errc{} &&
           minutes > 0;
    else
      ok = false;
    if (!ok) return Usage();
  }
  // The program name counts in argc, so complete pairs make it odd; an even count means a key
  // without a value.
  if (argc % 2 == 0) return Usage();

  Log::SetEcho(false);
  int guards = 0, frozen = 0;
  bool allStarted = true;
  for (int level = levels.first; level <= levels.last; ++level) {
    for (int seed = seeds.first; seed <= seeds.last; ++seed) {
      const RunResult r = SoakOne(level, seed, minutes);
      guards += r.guards;
      frozen += r.frozen;
      allStarted = allStarted && r.started;
      // Flushed after each run, so finished results show up during a long soak even when the
      // output goes to a file.
      std::fflush(stdout);
    }
  }
  std::printf("frozen guards: %d of %d\n", frozen, guards);
  // A level that never starts adds no guards and no frozen ones, so without allStarted it would
  // pass as a success.
  return frozen == 0 && allStarted ? 0 : 1;
}
