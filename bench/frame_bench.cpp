// A headless frame of the engine alone: 20 agents walking between random points over an arena with
// 150 crates, and 2,000 ray casts a frame, stepped through the same loop the game uses.
#include <benchmark/benchmark.h>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"

namespace ss {
namespace {

// Measures Engine::StepFrame on a scene that makes its own work. BuildArena is registered as a
// scene under a name, LoadScene builds it, and the navigation mesh is then built by hand over the
// ground and crates. From there the components drive the load from their Update calls: one keeps
// agents supplied with destinations, the other casts its batch of rays.
class Wanderer : public Component {
 public:
  void Update() override {
    NavMeshAgent* a = gameObject().GetComponent<NavMeshAgent>();
    if (!a->hasPath()) a->SetDestination({Random::Range(-19.f, 19.f), 0.f, Random::Range(-39.f, 39.f)});
  }
};

class RayCaster : public Component {
 public:
  int hits = 0;
  void Update() override {
    for (int i = 0; i < 2000; ++i) {
      // 2000 steps of 0.0031415 add up to 6.283, one full turn, so a frame's rays spread evenly
      // over the headings; i = 500 gives about 1.57, a ray along +x.
      const float a = i * 0.0031415f;
      if (Physics::Raycast({Random::Range(-19.f, 19.f), 1.f, Random::Range(-39.f, 39.f)},
                           {std::sin(a), 0.f, std::cos(a)}))
        ++hits;
    }
  }
};

void BuildArena(Scene& s) {
  GameObject& ground = s.CreateObject("ground");
  // Centred at -0.1 and 0.2 thick, the slab has its top at y = 0, the height the agents and their
  // destinations use.
  ground.transform().SetPosition({0, -0.1f, 0});
  ground.AddComponent<Collider>(ColliderShape::Box({40, 0.2f, 80})).SetNavArea(NavArea::Walkable);
  for (int i = 0; i < 150; ++i) {
    GameObject& box = s.CreateObject("crate");
    box.transform().SetPosition({Random::Range(-18.f, 18.f), 0.75f, Random::Range(-38.f, 38.f)});
    box.transform().SetRotation(Euler(0, Random::Range(0.f, 90.f), 0));
    const float size = Random::Range(1.f, 3.f);
    box.AddComponent<Collider>(ColliderShape::Box({size, 1.5f, size}));
  }
  s.CreateObject("surface").AddComponent<NavMeshSurface>();
  for (int i = 0; i < 20; ++i) {
    GameObject& agent = s.CreateObject("agent");
    agent.transform().SetPosition({Random::Range(-18.f, 18.f), 0.f, Random::Range(-38.f, 38.f)});
    agent.AddComponent<NavMeshAgent>().SetSpeed(3.5f);
    agent.AddComponent<Collider>(ColliderShape::Capsule(0.4f, 1.8f, {0, 0.9f, 0}), true);
    agent.AddComponent<Wanderer>();
  }
  s.CreateObject("rays").AddComponent<RayCaster>();
}

void BM_HeadlessFrame(benchmark::State& state) {
  EngineOptions options;
  options.inMemoryPrefs = true;
  options.seed = 7;
  Engine engine(options);
  SceneManager::Register("Arena", BuildArena);
  engine.LoadScene("Arena");
  // Must follow LoadScene, because the surface is looked up in the active scene.
  SceneManager::Active().FindObjectOfType<NavMeshSurface>()->BuildNavMesh();
  Time::SetTargetFrameRate(50);
  // Agents start without a destination, so they would plan together in the first frames; these
  // five frames keep that burst out of the timing.
  engine.StepFrames(5);
  for (auto _ : state) engine.StepFrame();
}
BENCHMARK(BM_HeadlessFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ss

BENCHMARK_MAIN();
