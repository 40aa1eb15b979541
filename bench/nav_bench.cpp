// Navigation mesh build of a crate-filled arena, and a frame of 20 agents planning and moving.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/nav/NavAgentMotion.h"
#include "engine/nav/NavMesh.h"

namespace {

using namespace ss;

constexpr float kHalfWidth = 20.f, kHalfLength = 40.f;
constexpr int kCrates = 150;
constexpr int kAgents = 20;

struct Arena {
  std::vector<NavBox> floor;
  std::vector<NavBox> obstacles;
};

NavBox Box(Vec3 center, Vec3 halfExtents, float yaw = 0.f) {
  return {center, Euler(0.f, yaw, 0.f), halfExtents};
}

// 40 x 80 floor, four boundary walls and 150 crates of 1..3 units, always the same.
const Arena& TheArena() {
  static const Arena arena = [] {
    Arena a;
    a.floor.push_back(Box({0.f, -0.5f, 0.f}, {kHalfWidth, 0.5f, kHalfLength}));
    a.obstacles = {Box({-kHalfWidth, 1.5f, 0.f}, {0.25f, 1.5f, kHalfLength}),
                   Box({kHalfWidth, 1.5f, 0.f}, {0.25f, 1.5f, kHalfLength}),
                   Box({0.f, 1.5f, -kHalfLength}, {kHalfWidth, 1.5f, 0.25f}),
                   Box({0.f, 1.5f, kHalfLength}, {kHalfWidth, 1.5f, 0.25f})};
    std::mt19937 rng(20240611u);
    std::uniform_real_distribution<float> x(-kHalfWidth + 2.f, kHalfWidth - 2.f),
        z(-kHalfLength + 2.f, kHalfLength - 2.f);
    std::uniform_real_distribution<float> half(0.5f, 1.5f), yaw(0.f, 90.f);
    for (int i = 0; i < kCrates; ++i) {
      const Vec3 h{half(rng), half(rng), half(rng)};
      a.obstacles.push_back(Box({x(rng), h.y, z(rng)}, h, yaw(rng)));
    }
    return a;
  }();
  return arena;
}

NavBuildSettings SettingsFor(const benchmark::State& state) {
  NavBuildSettings s;
  s.regionMethod = static_cast<NavRegionMethod>(state.range(0));
  s.cellSize = static_cast<float>(state.range(1)) / 100.f;
  return s;
}

void BuildArena(benchmark::State& state, const NavBuildSettings& settings) {
  const Arena& arena = TheArena();
  NavMesh mesh;
  for (auto _ : state) {
    const NavBuildStatus status = mesh.Build(arena.floor, arena.obstacles, settings);
    if (!status.IsOk()) state.SkipWithError(status.message.c_str());
  }
  state.counters["polys"] = mesh.PolyCount();
}

void BM_NavMeshBuildArena(benchmark::State& state) { BuildArena(state, SettingsFor(state)); }
// Args: region method (0 watershed, 1 monotone), cell size in hundredths of a unit; the defaults are 0/30.
BENCHMARK(BM_NavMeshBuildArena)
    ->ArgsProduct({{0, 1}, {20, 25, 30}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// Args: tile size in cells (0 = one tile), build threads (0 = one per hardware thread); monotone regions
// and no height samples, as the play scene builds.
void BM_NavMeshBuildArenaTiled(benchmark::State& state) {
  NavBuildSettings settings;
  settings.regionMethod = NavRegionMethod::Monotone;
  settings.detailSampleDistance = 0.f;
  settings.tileSize = static_cast<int>(state.range(0));
  settings.buildThreads = static_cast<int>(state.range(1));
  BuildArena(state, settings);
}
BENCHMARK(BM_NavMeshBuildArenaTiled)
    ->ArgsProduct({{0, 32, 48, 64, 96}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.2)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

struct Crowd {
  NavMesh mesh;
  std::vector<NavAgentMotion> agents;
  std::vector<Vec3> goals;
};

Crowd MakeCrowd() {
  Crowd c;
  c.mesh.Build(TheArena().floor, TheArena().obstacles, NavBuildSettings{});
  std::mt19937 rng(7u);
  std::uniform_real_distribution<float> x(-kHalfWidth, kHalfWidth), z(-kHalfLength, kHalfLength);
  for (int i = 0; i < 64; ++i) c.goals.emplace_back(x(rng), 0.f, z(rng));
  c.agents.resize(kAgents);
  for (int i = 0; i < kAgents; ++i) c.agents[i].Warp(c.mesh, {x(rng), 0.f, z(rng)});
  return c;
}

// Every agent replans to a new goal and takes one frame step: the worst frame.
void BM_AgentsFindPathAndStep(benchmark::State& state) {
  Crowd crowd = MakeCrowd();
  if (!crowd.mesh.HasMesh()) return state.SkipWithError("the arena did not build");
  size_t next = 0;
  for (auto _ : state) {
    for (NavAgentMotion& agent : crowd.agents) {
      agent.SetDestination(crowd.mesh, crowd.goals[next++ % crowd.goals.size()]);
      agent.Step(crowd.mesh, 1.f / 60.f);
    }
  }
  state.SetItemsProcessed(state.iterations() * kAgents);
}
BENCHMARK(BM_AgentsFindPathAndStep)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// Every agent follows its path for one frame: the usual frame.
void BM_AgentsStep(benchmark::State& state) {
  Crowd crowd = MakeCrowd();
  if (!crowd.mesh.HasMesh()) return state.SkipWithError("the arena did not build");
  size_t next = 0;
  for (auto _ : state) {
    for (NavAgentMotion& agent : crowd.agents) {
      if (!agent.HasPath()) agent.SetDestination(crowd.mesh, crowd.goals[next++ % crowd.goals.size()]);
      agent.Step(crowd.mesh, 1.f / 60.f);
    }
  }
  state.SetItemsProcessed(state.iterations() * kAgents);
}
BENCHMARK(BM_AgentsStep)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
