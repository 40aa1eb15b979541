// One headless frame of level 125 with 14 guards (patrolling, four of them firing; a run that draws nothing
// rebuilds no cone, and cones_drawn says so) against
// the raw cost of that frame's ray casts in a bare Bullet collision world holding the same static boxes.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchSummary.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "game/flow/GameController.h"
#include "game/guards/AIRayCast.h"
#include "game/guards/AiPlayerController.h"
#include "game/guards/BulletScript.h"
#include "game/guards/FieldOfView.h"
#include "game/level/LevelGenerator.h"
#include "game/scenes/GameScenes.h"

namespace {

// Builds one crowded level, times its frames, then replays the rays of its latest frame in a bare
// btCollisionWorld, so that the cost of a frame can be set against the cost of its ray casts.
// TheLevel prepares the level on first use and keeps it for the rest of the process, so
// BM_GuardsFrame and BM_SameRaysRawBullet work on the same running state. FrameRays rebuilds the
// ray list from the components as they stand, and RawWorld copies the boxes to cast against.
// BM_RealLevelFrame uses an engine of its own, and main turns the medians into ratios.
constexpr int kLevel = 125;
constexpr int kGuards = 14;
constexpr int kShooters = 4;  // guards placed around the target, in its sight
constexpr int kWarmFrames = 150;

struct Ray {
  ss::Vec3 origin, direction;
  float maxDistance;
};

// The running level: engine, scene, and the stand-in the guards see (no player controller, so the
// fire never ends the level while frames are measured).
struct Level {
  std::unique_ptr<ss::Engine> engine;
  ss::GameObject* target = nullptr;
  // Both are counted once, right after the warm-up, and are not refreshed while frames are timed.
  int conesDrawn = 0, firing = 0;
};

// Steps frames until GameController reports the start of play and gives up after 3000. The flag is
// tested before each step, so a level that is already in play is not advanced.
bool WaitForPlay(ss::Engine& engine) {
  for (int i = 0; i < 3000; ++i) {
    if (ss::GameController::Instance && ss::GameController::Instance->_gameStart) return true;
    engine.StepFrame();
  }
  return false;
}

// A floor point whose horizontal lines at sight height are clear for `reach` units all around.
std::optional<ss::Vec3> OpenSpot(const ss::LevelGenerator& g, float reach) {
  // The scan starts halfway along z and moves towards boundary_top in steps of one unit, while x
  // stays `reach` away from both sides. The first clear point wins.
  for (float z = (g.boundary_down + g.boundary_top) / 2.f; z < g.boundary_top; z += 1.f)
    for (float x = g.boundary_left + reach; x < g.boundary_right - reach; x += 1.f) {
      bool clear = true;
      // Eight rays, 45 degrees apart, stand for "all around". With a reach of 4 each is 4.5 long,
      // one unit more than the 3.5 at which the shooters are placed. The first hit ends the test
      // of this point.
      for (float h = 0.f; h < 360.f && clear; h += 45.f)
        clear = !ss::Physics::Raycast({x, 1.f, z}, ss::DirectionOfHeading(h), reach + 0.5f);
      if (clear) return ss::Vec3(x, 0.f, z);
    }
  return std::nullopt;
}

// Writes six fields separated by spaces and ignores p.y: x = 3.5, z = 10 and yaw = 53 give
// "3.500000 0 10.000000 0 53 0".
std::string Placement(ss::Vec3 p, int yaw) {
  return std::to_string(p.x) + " 0 " + std::to_string(p.z) + " 0 " + std::to_string(yaw) + " 0";
}

Level& TheLevel() {
  static Level level = [] {
    ss::Log::SetEcho(false);
    Level l;
    l.engine = ss::StartUnattendedGame(3);
    ss::Prefs::SetInt("CurrentLevel", kLevel);
    // A first build tells the arena; the second places 14 guards: four around an open spot, ten spread out.
    l.engine->LoadScene("PlayScene");
    if (!WaitForPlay(*l.engine)) std::abort();
    const ss::LevelGenerator& g = *ss::LevelGenerator::Instance;
    const ss::Vec3 spot = OpenSpot(g, 4.f).value_or(
        ss::Vec3((g.boundary_left + g.boundary_right) / 2.f, 0.f, (g.boundary_down + g.boundary_top) / 2.f));
    ss::Prefs::SetString("Total_AiPlayer", "9 5");
    for (int i = 0; i < kGuards; ++i) {
      ss::Vec3 p;
      if (i < kShooters) {
        p = spot + 3.5f * ss::DirectionOfHeading(90.f * i);
      } else {
        const int k = i - kShooters;
        p = {g.boundary_left + (g.boundary_right - g.boundary_left) * (0.15f + 0.7f * (k % 5) / 4.f), 0.f,
             g.boundary_down + 20.f + (g.boundary_top - g.boundary_down - 20.f) * (0.1f + 0.4f * (k / 5))};
      }
      ss::Prefs::SetString("Aiplayer_Transform_" + std::to_string(i + 1), Placement(p, (i * 53) % 360));
    }
    l.engine->LoadScene("PlayScene");
    if (!WaitForPlay(*l.engine)) std::abort();
    ss::Scene& scene = ss::SceneManager::Active();
    if (ss::GameObject* player = ss::LevelGenerator::Instance->Player.get()) player->SetActive(false);
    l.target = &scene.CreateObject("Target");
    l.target->SetTag("Player");
    l.target->transform().SetPosition(spot);
    l.target->AddComponent<ss::Collider>(ss::ColliderShape::Capsule(0.45f, 1.8f, {0.f, 0.9f, 0.f}), true);
    // The camera rig stands over the arena's middle, so every cone is within its redraw distance.
    if (ss::GameObject* rig = scene.Find("MainCamera"))
      rig->transform().SetPosition(
          {(g.boundary_left + g.boundary_right) / 2.f, 0.f, (g.boundary_down + g.boundary_top) / 2.f});
    for (ss::AiPlayerController* c : scene.FindObjectsOfType<ss::AiPlayerController>())
      c->Player = ss::Ref<ss::GameObject>(*l.target);
    l.engine->StepFrames(kWarmFrames);
    for (ss::FieldOfView* f : scene.FindObjectsOfType<ss::FieldOfView>())
      l.conesDrawn += f->Seen() && ss::Distance(f->po1, f->po2) < ss::FieldOfView::kRedrawDistance;
    for (ss::AiPlayerController* c : scene.FindObjectsOfType<ss::AiPlayerController>())
      l.firing += c->_isFiring;
    return l;
  }();
  return level;
}

// The rays the last frame cast: two sensors and a cone per guard, and a sight ray per watching or firing
// guard.
std::vector<Ray> FrameRays(const Level& l) {
  ss::Scene& scene = ss::SceneManager::Active();
  std::vector<Ray> rays;
  for (ss::AIRayCast* s : scene.FindObjectsOfType<ss::AIRayCast>())
    rays.push_back({s->transform().position(), s->transform().forward(), ss::AIRayCast::kReach});
  for (ss::FieldOfView* f : scene.FindObjectsOfType<ss::FieldOfView>()) {
    // n is the number of steps across the cone, not of rays. A 90 degree view at a resolution of
    // 0.5 would give n = 45, a step of 2 degrees and 46 rays, since the loop includes both edges.
    const int n = static_cast<int>(std::nearbyint(f->viewAngle * f->meshResolution));
    const float h = f->transform().heading(), step = f->viewAngle / n;
    for (int i = 0; i <= n; ++i)
      rays.push_back({f->transform().position(), f->DirFromAngle(h - f->viewAngle / 2.f + step * i, true),
                      f->viewRadius});
  }
  const ss::Vec3 t = l.target->transform().position();
  for (ss::AiPlayerController* c : scene.FindObjectsOfType<ss::AiPlayerController>()) {
    // A guard that is neither firing nor running Check_For_Firing adds no sight ray.
    if (!c->_isFiring && c->RunningSequences("Check_For_Firing") == 0) continue;
    const ss::Vec3 p = c->transform().position();
    // The height difference is dropped, so the ray runs level at y = 1. A guard at the origin and
    // a target at (3, 0, 4) give the direction (0.6, 0, 0.8). The ray has the full kMaxRayLength
    // and does not end at the target.
    rays.push_back(
        {{p.x, 1.f, p.z}, ss::Normalized({t.x - p.x, 0.f, t.z - p.z}), ss::PhysicsWorld::kMaxRayLength});
  }
  return rays;
}

btVector3 ToBt(const ss::Vec3& v) { return {v.x, v.y, v.z}; }

// The level's static boxes (walls, crates, floor) in a bare Bullet collision world.
struct RawWorld {
  // Member order matters. The world is built last, from pointers to the members above it, and
  // destroyed first, while the objects and shapes it refers to still exist.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  btCollisionWorld world{&dispatcher, &broadphase, &config};

  RawWorld() {
    for (const ss::Collider* c : ss::Physics::Colliders()) {
      // Triggers and other shapes are left out, so the target's capsule is not in this world and a
      // ray can hit nothing but a box.
      if (c->shape().kind != ss::ColliderShape::Kind::Box || c->isTrigger()) continue;
      ss::Vec3 center, half;
      ss::Quat r;
      c->WorldBox(center, r, half);
      // btBoxShape takes half extents, which is what WorldBox delivers. Bullet keeps plain
      // pointers to shapes and objects; holding them by unique_ptr keeps their addresses fixed
      // while the vectors grow.
      shapes.push_back(std::make_unique<btBoxShape>(ToBt(half)));
      objects.push_back(std::make_unique<btCollisionObject>());
      objects.back()->setCollisionShape(shapes.back().get());
      objects.back()->setWorldTransform(btTransform(btQuaternion(r.x, r.y, r.z, r.w), ToBt(center)));
      world.addCollisionObject(objects.back().get());
    }
    world.updateAabbs();
  }
};

void BM_GuardsFrame(benchmark::State& state) {
  Level& l = TheLevel();
  for (auto _ : state) l.engine->StepFrame();
  // Read after the timed loop, so these searches cost no measured time. The bullet and ray counts
  // describe the state after the last frame.
  ss::Scene& scene = ss::SceneManager::Active();
  state.counters["guards"] = static_cast<double>(scene.FindObjectsOfType<ss::AiPlayerController>().size());
  state.counters["cones_drawn"] = l.conesDrawn;
  state.counters["firing"] = l.firing;
  state.counters["bullets"] = static_cast<double>(scene.FindObjectsOfType<ss::BulletScript>().size());
  state.counters["rays"] = static_cast<double>(FrameRays(l).size());
}

void BM_SameRaysRawBullet(benchmark::State& state) {
  Level& l = TheLevel();
  // The rays and the raw world are prepared once, outside the timing, and the level is not stepped
  // here, so each iteration casts the same set.
  const std::vector<Ray> rays = FrameRays(l);
  RawWorld raw;
  int hits = 0;
  for (auto _ : state) {
    // Reset for each pass, so the counter shows the hits of one frame's rays and does not grow
    // with the iterations.
    hits = 0;
    for (const Ray& r : rays) {
      // Bullet takes two end points: origin (0, 1, 0), direction (0, 0, 1) and length 10 become a
      // segment ending at (0, 1, 10).
      const btVector3 from = ToBt(r.origin), to = ToBt(r.origin + r.direction * r.maxDistance);
      btCollisionWorld::ClosestRayResultCallback callback(from, to);
      raw.world.rayTest(from, to, callback);
      benchmark::DoNotOptimize(callback.m_closestHitFraction);
      hits += callback.hasHit();
    }
  }
  state.counters["rays"] = static_cast<double>(rays.size());
  state.counters["hits"] = hits;
  state.counters["boxes"] = static_cast<double>(raw.objects.size());
}

BENCHMARK(BM_GuardsFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_SameRaysRawBullet)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double frame = reporter.Median("BM_GuardsFrame"), rays = reporter.Median("BM_SameRaysRawBullet");
  if (frame > 0.0 && rays > 0.0)
    bench::PrintPeer("heavy level-125 frame vs its rays in raw Bullet", frame, rays, "us");
  benchmark::Shutdown();
  return 0;
}
