#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/runtime/Engine.h"

namespace ss::test {

/// The real game run headless with a seed and an in-memory store: load a scene, step exact frames at
/// the game's rate, tap screen points, and look at what a player would see.
class PlayHarness {
 public:
  /// Starts the engine (seeded) and registers the game's scenes; nothing is loaded yet.
  explicit PlayHarness(uint64_t seed = 1);
  ~PlayHarness();

  /// Loads "PlayScene" at `level` (stored as "CurrentLevel" first).
  void StartLevel(int level);
  /// Loads the scene `name`.
  void Load(const std::string& name);
  /// Steps until the level generator has opened play (at most `maxFrames`); false when it never did.
  bool WaitForPlay(int maxFrames = 2000);
  /// Steps `frames` frames.
  void Step(int frames = 1);
  /// Steps until `condition` holds (checked after each frame), at most `maxFrames`; false on time-out.
  bool StepUntil(const std::function<bool()>& condition, int maxFrames);
  /// Steps until `condition` holds, giving threads outside the game (a loopback server, the HTTP
  /// transfers) up to `wallSeconds` of real time; false on time-out. For waits on the network only.
  bool StepUntilAnswered(const std::function<bool()>& condition, double wallSeconds = 10.0);
  /// Taps a screen point (pixels, bottom-left origin) in the next frame.
  void Tap(Vec2 screen);
  /// Taps where the active camera sees the world point `world`.
  void TapWorld(Vec3 world);
  /// The object named or at the path `name` in the active scene (inactive ones included), or null.
  GameObject* Find(const std::string& name) const;
  /// The engine.
  Engine& engine() { return *engine_; }

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace ss::test
