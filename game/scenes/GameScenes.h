#pragma once
#include <cstdint>
#include <memory>

#include "engine/runtime/EngineOptions.h"

namespace ss {

class Engine;
class Scene;

/// Registers the game's scenes (the first is where the game starts) and sets the collision layer matrix.
void RegisterGameScenes();
/// The game without a person: an engine in `mode` with an in-memory store, seeded with `seed`, the
/// shipped assets and the game's scenes registered, nothing loaded yet (tests, benchmarks). Check ok().
std::unique_ptr<Engine> StartUnattendedGame(uint64_t seed, RunMode mode = RunMode::Headless);
/// Builds "BootScene", the first scene: the splash logo fading in and the boot manager that picks the
/// shadow quality, replaces the daily reminders and loads "HomeScene" 5 s later.
void BuildBootScene(Scene& scene);
/// Builds "PlayScene": camera rig, light, sounds, controller, generator with its templates, the
/// player objects, the HUD, the panels and the loading cover.
void BuildPlayScene(Scene& scene);

}  // namespace ss
