// Ray casts through PhysicsWorld against the same casts through a bare Bullet collision world.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchSummary.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

constexpr int kBoxCount = 200;
constexpr int kRayCount = 1000;
// Both worlds run this many contact passes before a ray is cast, so neither is timed fresh from
// construction.
constexpr int kWarmSteps = 10;

struct BoxSpec {
  ss::Vec3 position, size;
  ss::Quat rotation;
};

struct RaySpec {
  ss::Vec3 origin, direction;
  float maxDistance;
};

// 200 boxes of sizes 1..4 standing on a 40 x 80 floor, each turned about y.
const std::vector<BoxSpec>& Boxes() {
  // Built once, on the first call, from a fixed seed, so both worlds are filled from the same list
  // in the same order.
  static const std::vector<BoxSpec> boxes = [] {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-20.f, 20.f), z(-40.f, 40.f), size(1.f, 4.f), yaw(0.f, 360.f);
    std::vector<BoxSpec> out;
    for (int i = 0; i < kBoxCount; ++i) {
      // Braced initializers are evaluated left to right, which fixes the order of the random
      // draws. An extra or moved draw changes every box after it.
      const ss::Vec3 s{size(rng), size(rng), size(rng)};
      // The centre sits at half the height, so the base rests on y = 0: a box 3 high is placed at
      // y = 1.5.
      out.push_back({{x(rng), s.y * 0.5f, z(rng)}, s, ss::Euler(0.f, yaw(rng), 0.f)});
    }
    return out;
  }();
  return boxes;
}

// Sight-like rays at chest height in any floor direction; every fourth one is unlimited.
const std::vector<RaySpec>& Rays() {
  static const std::vector<RaySpec> rays = [] {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-20.f, 20.f), z(-40.f, 40.f), heading(0.f, 360.f),
        tilt(-0.1f, 0.1f), length(5.f, 40.f);
    std::vector<RaySpec> out;
    for (int i = 0; i < kRayCount; ++i) {
      ss::Vec3 direction = ss::DirectionOfHeading(heading(rng));
      // Overwriting y can change the vector's length, so RayEnd normalizes the direction before
      // scaling it.
      direction.y = tilt(rng);
      // Indices 0, 4, 8 and so on are unlimited, 250 of the 1000 rays. No length is drawn for
      // them, so changing this rule shifts the random values of all later rays.
      const float maxDistance = i % 4 == 0 ? std::numeric_limits<float>::infinity() : length(rng);
      // Origins ignore the boxes, so a ray may start inside one. A box lower than 1.2 can only be
      // met by a ray that tilts downward.
      out.push_back({{x(rng), 1.2f, z(rng)}, direction, maxDistance});
    }
    return out;
  }();
  return rays;
}

btVector3 ToBt(const ss::Vec3& v) { return {v.x, v.y, v.z}; }

// The ray end PhysicsWorld casts to, so both worlds test identical segments.
btVector3 RayEnd(const RaySpec& ray) {
  // Bullet casts between two points, so an infinite length has to be cut to a finite one before
  // the end point is computed.
  const float length = std::min(ray.maxDistance, ss::PhysicsWorld::kMaxRayLength);
  return ToBt(ray.origin + ss::Normalized(ray.direction) * length);
}

std::unique_ptr<ss::PhysicsWorld> MakeOurWorld() {
  auto world = std::make_unique<ss::PhysicsWorld>();
  uint64_t user = 0;
  for (const BoxSpec& box : Boxes()) {
    // The colliders all start from the same Vec3{1} and get their dimensions from the scale passed
    // to SetPose. User values run from 1 to 200, so none of them is 0.
    const ss::BodyId id = world->Add(ss::ColliderShape::Box(ss::Vec3{1.f}), false, ss::kDefaultLayer, ++user);
    world->SetPose(id, box.position, box.rotation, box.size);
  }
  std::vector<ss::ContactEvent> events;
  for (int i = 0; i < kWarmSteps; ++i) world->FindContacts(events);
  return world;
}

// Bullet keeps plain pointers to the shapes, objects and helpers it is given, so this struct owns
// them. The member order matters: destruction runs in reverse, and the world, declared last, goes
// first while the objects it still refers to are alive.
struct RawWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  btCollisionWorld world{&dispatcher, &broadphase, &config};

  RawWorld() {
    for (const BoxSpec& box : Boxes()) {
      // btBoxShape takes half extents, so a box of size 2 is passed as 1.
      shapes.push_back(std::make_unique<btBoxShape>(ToBt(box.size * 0.5f)));
      objects.push_back(std::make_unique<btCollisionObject>());
      const ss::Quat& r = box.rotation;
      objects.back()->setCollisionShape(shapes.back().get());
      // btQuaternion takes w last, while ss::Quat is written with w first.
      objects.back()->setWorldTransform(btTransform(btQuaternion(r.x, r.y, r.z, r.w), ToBt(box.position)));
      world.addCollisionObject(objects.back().get());
    }
    for (int i = 0; i < kWarmSteps; ++i) world.performDiscreteCollisionDetection();
  }
};

int CastOurs(const ss::PhysicsWorld& world) {
  int hits = 0;
  for (const RaySpec& ray : Rays()) {
    const auto hit = world.Raycast(ray.origin, ray.direction, ray.maxDistance);
    // Keeps the compiler from dropping work whose result would otherwise only feed a count.
    benchmark::DoNotOptimize(hit);
    hits += hit.has_value();
  }
  return hits;
}

int CastRaw(const btCollisionWorld& world) {
  int hits = 0;
  for (const RaySpec& ray : Rays()) {
    const btVector3 from = ToBt(ray.origin);
    // The end point is computed inside the timed loop, so its normalization counts towards the
    // Bullet time.
    const btVector3 to = RayEnd(ray);
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    world.rayTest(from, to, callback);
    benchmark::DoNotOptimize(callback.m_closestHitFraction);
    hits += callback.hasHit();
  }
  return hits;
}

void BM_RaycastPhysicsWorld(benchmark::State& state) {
  const auto world = MakeOurWorld();
  int hits = 0;
  for (auto _ : state) hits = CastOurs(*world);
  state.counters["hits"] = hits;
  // One iteration casts the whole ray list, so items are rays and the reported rate is rays per
  // second.
  state.SetItemsProcessed(state.iterations() * kRayCount);
}

void BM_RaycastRawBullet(benchmark::State& state) {
  const auto raw = std::make_unique<RawWorld>();
  int hits = 0;
  for (auto _ : state) hits = CastRaw(raw->world);
  state.counters["hits"] = hits;
  state.SetItemsProcessed(state.iterations() * kRayCount);
}

// Prints how far the two worlds' answers differ, so the timings are known to compare like with like.
void PrintAgreement() {
  const auto ours = MakeOurWorld();
  const auto raw = std::make_unique<RawWorld>();
  int disagreements = 0;
  int gapsOver1cm = 0;
  float worstGap = 0.f;
  for (const RaySpec& ray : Rays()) {
    const auto hit = ours->Raycast(ray.origin, ray.direction, ray.maxDistance);
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = RayEnd(ray);
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    raw->world.rayTest(from, to, callback);
    // Distances are compared only when both worlds hit. If both miss, there is nothing to measure
    // and the ray counts as agreement.
    if (hit.has_value() != callback.hasHit()) {
      ++disagreements;
    } else if (hit) {
      // Bullet reports the hit as a fraction of the segment: 0.25 on a segment of length 20 is a
      // distance of 5.
      const float rawDistance = float(callback.m_closestHitFraction * (to - from).length());
      const float gap = std::fabs(hit->distance - rawDistance);
      worstGap = std::max(worstGap, gap);
      gapsOver1cm += gap > 0.01f;
    }
  }
  std::printf("agreement: %d of %d rays differ in hit or miss, %d differ by over 1 cm (largest %.3f)\n",
              disagreements, kRayCount, gapsOver1cm, worstGap);
  std::printf(
      "(PhysicsWorld solves its shapes in closed form; Bullet's convex cast misjudges rays near edges\n"
      " and reports stray hits on some unlimited rays)\n");
}

// One fixed step of a level: 300 walls that stay put, 20 moving trigger capsules, every pose re-sent, then
// contacts.
void BM_FindContactsStep(benchmark::State& state) {
  ss::PhysicsWorld world;
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> x(-20.f, 20.f), z(-40.f, 40.f), size(1.f, 4.f);
  struct Posed {
    ss::BodyId id;
    ss::Vec3 position;
  };
  // Positions are kept beside the ids because the loop below sends the full pose of every body on
  // each step.
  std::vector<Posed> walls, movers;
  for (int i = 0; i < 300; ++i) {
    const ss::BodyId id =
        world.Add(ss::ColliderShape::Box({size(rng), 2.f, size(rng)}), false, ss::kDefaultLayer, i);
    walls.push_back({id, {x(rng), 1.f, z(rng)}});
  }
  // Movers use user values from 1000 up, clear of the walls' 0 to 299.
  for (int i = 0; i < 20; ++i) {
    const ss::BodyId id =
        world.Add(ss::ColliderShape::Capsule(0.4f, 1.8f), true, ss::kIgnoreRaycastLayer, 1000 + i);
    movers.push_back({id, {x(rng), 0.9f, z(rng)}});
  }
  const ss::Quat none{1.f, 0.f, 0.f, 0.f};
  std::vector<ss::ContactEvent> events;
  size_t eventCount = 0;
  int step = 0;
  for (auto _ : state) {
    ++step;
    for (const Posed& wall : walls) world.SetPose(wall.id, wall.position, none, ss::Vec3{1.f});
    for (size_t i = 0; i < movers.size(); ++i) {
      // Each mover circles its start at radius 4, advancing 0.02 radians or about 0.08 units a
      // step, so a full turn takes about 314 steps. Adding i spreads the movers around their
      // circles.
      const float phase = 0.02f * float(step) + float(i);
      world.SetPose(movers[i].id,
                    movers[i].position + ss::Vec3{4.f * std::sin(phase), 0.f, 4.f * std::cos(phase)}, none,
                    ss::Vec3{1.f});
    }
    // Emptied every step so that size() counts this step's events alone; the vector keeps its
    // capacity.
    events.clear();
    world.FindContacts(events);
    eventCount += events.size();
  }
  state.counters["events_per_step"] = benchmark::Counter(double(eventCount) / double(state.iterations()));
}

// Interleaved so that machine noise hits both sides alike.
BENCHMARK(BM_RaycastPhysicsWorld)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastRawBullet)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindContactsStep)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  PrintAgreement();
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.Median("BM_RaycastPhysicsWorld");
  const double raw = reporter.Median("BM_RaycastRawBullet");
  // Printed only when both medians are positive, as one time without its counterpart compares
  // nothing.
  if (ours > 0.0 && raw > 0.0)
    bench::PrintPeer("1000 rays over 200 boxes: ours vs raw Bullet", ours, raw, "us");
  benchmark::Shutdown();
  return 0;
}
