#pragma once
// Shared by the play benchmarks: a fixed stretch of level 125 as a player meets it, with the autoplay bot
// playing from the moment play opens; the frames are timed without the bot's own thinking.
#include <chrono>
#include <functional>
#include <vector>

#include "app/Autoplay.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "game/flow/GameController.h"
#include "game/level/LevelGenerator.h"
#include "game/scenes/GameScenes.h"

namespace bench {

/// Level 125 of seed kPlaySeed draws 14 guards, the most the level has.
constexpr int kPlayLevel = 125;
constexpr uint64_t kPlaySeed = 2;
constexpr int kPlayGuards = 14;

/// The stretch's frame times, ms, and what shows that it was play.
struct PlayTimes {
  std::vector<double> frames;
  int guards = 0;
  int kills = 0;
  float walked = 0.f;  // player's path length, units
};

/// Calls made while the game runs: when play opens, and after the last frame before the game is torn down.
struct PlayHooks {
  std::function<void()> atPlayStart, atPlayEnd;
};

/// Plays `frames` frames of level 125 in `mode`, in the given view; an empty result when the level does
/// not open.
inline PlayTimes PlayStretch(ss::RunMode mode, int frames, bool threeD, const PlayHooks& hooks = {}) {
  PlayTimes t;
  ss::Log::SetEcho(false);
  auto engine = ss::StartUnattendedGame(kPlaySeed, mode);
  if (!engine->ok()) return t;
  ss::Prefs::SetInt("CurrentLevel", kPlayLevel);
  ss::Prefs::SetString("3D", threeD ? "true" : "false");
  engine->LoadScene("PlayScene");
  for (int i = 0; i < 3000 && !(ss::GameController::Instance && ss::GameController::Instance->_gameStart);
       ++i)
    engine->StepFrame();
  const ss::LevelGenerator* level = ss::LevelGenerator::Instance.get();
  if (!level || !level->Player) return t;
  t.guards = static_cast<int>(level->AiPlayers.size());
  if (hooks.atPlayStart) hooks.atPlayStart();
  ss::Autoplay bot(*engine);
  ss::Vec3 at = level->Player->transform().position();
  using Clock = std::chrono::steady_clock;
  t.frames.reserve(frames);
  for (int i = 0; i < frames; ++i) {
    bot.Think();
    const auto start = Clock::now();
    engine->StepFrame();
    t.frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (ss::LevelGenerator::Instance && ss::LevelGenerator::Instance->Player) {
      const ss::Vec3 now = ss::LevelGenerator::Instance->Player->transform().position();
      t.walked += ss::Distance(at, now);
      at = now;
    }
  }
  if (hooks.atPlayEnd) hooks.atPlayEnd();
  if (ss::LevelGenerator::Instance)
    t.kills = t.guards - static_cast<int>(ss::LevelGenerator::Instance->AiPlayers.size());
  return t;
}

}  // namespace bench
