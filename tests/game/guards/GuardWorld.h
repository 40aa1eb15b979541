#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "game/flow/GameController.h"
#include "game/guards/AiPlayerController.h"
#include "game/guards/AiPlayer_Upgration.h"
#include "game/guards/BulletFireController.h"
#include "game/guards/BulletScript.h"
#include "game/level/LevelGenerator.h"
#include "game/scenes/GuardTemplate.h"

namespace ss::test {

/// A small arena run by the real engine loop (headless, 50 frames a second): a 40 x 40 floor around the
/// origin, walls added by the test, the game controller with play open, a level generator holding the
/// arena and the guard list, the level's tuning, and guards made from the real guard template.
class GuardWorld : public ::testing::Test {
 protected:
  static constexpr int kLevel = 12;  // a band with alert speed 5.6 and ranges 30

  void SetUp() override {
    Log::SetEcho(false);
    EngineOptions options;
    options.mode = RunMode::Headless;
    options.inMemoryPrefs = true;
    options.seed = 7;
    engine_ = std::make_unique<Engine>(options);
    SceneManager::Clear();
    SceneManager::Register("GuardWorld", [](Scene&) {});
    engine_->LoadScene("GuardWorld");
    Prefs::SetInt("CurrentLevel", level());
    GameObject& ground = scene().CreateObject("ground");
    ground.transform().SetPosition({0.f, -0.1f, 0.f});
    ground.AddComponent<Collider>(ColliderShape::Box({40.f, 0.2f, 40.f})).SetNavArea(NavArea::Walkable);
    scene().CreateObject("AiPlayer_Upgration").AddComponent<AiPlayer_Upgration>();
    controller = &scene().CreateObject("GameController").AddComponent<GameController>();
    controller->_gameStart = true;
    generator = &scene().CreateObject("LevelGenerator").AddComponent<LevelGenerator>();
    generator->SetEnabled(false);  // the arena is built here, not from a layout
    LevelGenerator::Instance = Ref<LevelGenerator>(generator);
    generator->boundary_left = -15.f;
    generator->boundary_right = 15.f;
    generator->boundary_down = -15.f;
    generator->boundary_top = 15.f;
  }
  void TearDown() override {
    engine_.reset();
    Log::SetEcho(true);
  }

  /// The level stored as "CurrentLevel" before anything is made.
  virtual int level() const { return kLevel; }
  Scene& scene() { return SceneManager::Active(); }
  void Step(int frames = 1) { engine_->StepFrames(frames); }
  /// Steps until `done` holds (checked before each frame), at most `frames`; false on time-out.
  bool StepUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  /// A solid box standing on the floor, centred at (x, z), tagged `tag`.
  GameObject& Wall(Vec3 center, Vec3 size, const std::string& tag = "wall") {
    GameObject& w = scene().CreateObject("Wall");
    w.SetTag(tag);
    w.transform().SetPosition(center);
    w.AddComponent<Collider>(ColliderShape::Box(size));
    return w;
  }
  /// Builds the navigation mesh over the floor and the walls made so far.
  void BuildNav() {
    ASSERT_TRUE(scene().CreateObject("surface").AddComponent<NavMeshSurface>().BuildNavMesh());
    navBuilt_ = true;
  }
  /// A guard from the real template at `at` facing `heading`, listed in the generator's guard list.
  AiPlayerController& Guard(Vec3 at, float heading = 0.f) {
    if (!navBuilt_) BuildNav();
    if (!guardTemplate_) guardTemplate_ = MakeGuardTemplate();
    GameObject& g = Instantiate(scene(), *guardTemplate_, at, Euler(0.f, heading, 0.f));
    g.SetName("AiPlayer" + std::to_string(generator->AiPlayers.size() + 1));
    generator->AiPlayers.emplace_back(&g);
    return *g.GetComponent<AiPlayerController>();
  }
  /// The player character: tagged "Player", with a trigger capsule unless `withCollider` is false.
  GameObject& Player(Vec3 at, bool withCollider = true) {
    GameObject& p = scene().CreateObject("Player");
    p.SetTag("Player");
    p.transform().SetPosition(at);
    if (withCollider) p.AddComponent<Collider>(ColliderShape::Capsule(0.45f, 1.8f, {0.f, 0.9f, 0.f}), true);
    generator->Player = Ref<GameObject>(p);
    return p;
  }
  /// The bullets flying now.
  std::vector<BulletScript*> Bullets() { return scene().FindObjectsOfType<BulletScript>(); }
  static BulletFireController& Gun(AiPlayerController& g) {
    return *g.gameObject().GetComponent<BulletFireController>();
  }
  static NavMeshAgent& Agent(AiPlayerController& g) { return *g.gameObject().GetComponent<NavMeshAgent>(); }
  static Animator& Anim(AiPlayerController& g) { return *g.gameObject().child(0).GetComponent<Animator>(); }
  /// The one true animation bool of the guard's figure ("" when none or several are true).
  static std::string Animation(AiPlayerController& g) {
    std::string on;
    for (const char* name : {"idle", "walk", "run", "shoot", "die"})
      if (Anim(g).GetBool(name)) {
        if (!on.empty()) return "";
        on = name;
      }
    return on;
  }

  GameController* controller = nullptr;
  LevelGenerator* generator = nullptr;

 private:
  std::unique_ptr<Engine> engine_;
  std::shared_ptr<const Template> guardTemplate_;
  bool navBuilt_ = false;
};

}  // namespace ss::test
