// Stress frame of the OpenGL renderer through SDL's offscreen driver at 540 x 960: 300 level boxes,
// 14 articulated figures of 10 boxes, 14 vision-cone fans of 91 rays rebuilt every frame, 20 labels,
// a path line and a particle burst. Reports the median frame time (Render + glFinish + swap) and its
// ratio to the 20 ms budget, for each shadow mode. Also writes /tmp/render_stress.png.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Primitives.h"
#include "engine/render/detail/GlRenderer.h"
#include "engine/render/detail/Window.h"

namespace ss {
namespace {

constexpr int kWidth = 540, kHeight = 960;
// The number of triangles in a fan. BuildFan's inclusive loop adds 92 rim points to the apex, 93
// vertices in all.
constexpr int kRays = 91;

struct Scene {
  MeshHandle box, floor;
  MeshHandle fans[14];
  // Scratch buffer shared by all fans; its contents are overwritten for each guard.
  MeshData fanData;
  RenderFrame frame;
  // Items from figureItemStart on are dropped and rebuilt every frame, so the figures have to stay
  // last in frame.items.
  size_t fanItemStart = 0, figureItemStart = 0;
};

Mat4 Place(Vec3 position, Vec3 scale, Quat rotation = Quat(1.f, 0.f, 0.f, 0.f)) {
  // Scale applies first, then rotation, then translation, so a part is stretched along its own
  // axes and turned about its own centre.
  return glm::scale(glm::translate(Mat4(1.f), position) * glm::mat4_cast(rotation), scale);
}

Vec3 GuardPosition(int i) { return {-10.f + (i % 7) * 3.4f, 0.f, -14.f + (i / 7) * 22.f}; }

void BuildFan(MeshData& fan, int guard, float time) {
  fan.positions.clear();
  fan.indices.clear();
  fan.positions.push_back({0.f, 0.f, 0.f});
  // AddFigures uses the same heading expression for the body. Change both together, or the cones
  // stop pointing where the figures face.
  const float heading = guard * 37.f + time * 40.f;
  for (int r = 0; r <= kRays; ++r) {
    const float h = heading - 45.f + 90.f * r / kRays;
    // The sine keeps each length between 3.5 and 6.5.
    const float length = 5.f + 1.5f * std::sin(r * 0.3f + time * 2.f + guard);  // rays stopped by walls
    fan.positions.push_back(DirectionOfHeading(h) * length);
  }
  // Each triangle joins the apex, vertex 0, to two neighbouring rim points. The last one, r = 91,
  // uses vertex 92, the final one in the buffer.
  for (uint32_t r = 1; r <= kRays; ++r) fan.indices.insert(fan.indices.end(), {0u, r, r + 1});
  fan.normals.assign(fan.positions.size(), kUp);
}

void AddFigures(Scene& s, float time) {
  // Torso, head, arms and legs in two parts each; the limbs swing with a walk cycle.
  struct Part {
    Vec3 offset, size;
    // Multiplies the 30 degree swing; its sign sets the direction. An arm shares its sign with the
    // leg on the opposite side, and 0 keeps the torso and head still.
    float swing;
  } parts[10] = {{{0, 1.2f, 0}, {0.6f, 0.7f, 0.35f}, 0},        {{0, 1.8f, 0}, {0.35f, 0.35f, 0.35f}, 0},
                 {{-0.42f, 1.3f, 0}, {0.18f, 0.4f, 0.18f}, 1},  {{0.42f, 1.3f, 0}, {0.18f, 0.4f, 0.18f}, -1},
                 {{-0.42f, 0.9f, 0}, {0.16f, 0.4f, 0.16f}, 1},  {{0.42f, 0.9f, 0}, {0.16f, 0.4f, 0.16f}, -1},
                 {{-0.16f, 0.6f, 0}, {0.22f, 0.4f, 0.22f}, -1}, {{0.16f, 0.6f, 0}, {0.22f, 0.4f, 0.22f}, 1},
                 {{-0.16f, 0.2f, 0}, {0.2f, 0.4f, 0.2f}, -1},   {{0.16f, 0.2f, 0}, {0.2f, 0.4f, 0.2f}, 1}};
  // Taken before anything is added. On later calls UpdateScene has already cut the list back to
  // this size, so the value does not move.
  s.figureItemStart = s.frame.items.size();
  for (int g = 0; g < 14; ++g) {
    const Mat4 root = Place(GuardPosition(g), Vec3(1.f), Euler(0.f, g * 37.f + time * 40.f, 0.f));
    Material m;
    m.color = g == 0 ? Vec4(0.2f, 0.5f, 0.95f, 1.f) : Vec4(0.85f, 0.25f, 0.2f, 1.f);
    for (const Part& p : parts) {
      const Quat swing = Euler(std::sin(time * 6.f + g) * 30.f * p.swing, 0.f, 0.f);
      s.frame.items.push_back({s.box, m, root * Place(p.offset, p.size, swing), RenderQueue::Opaque});
    }
  }
}

void UpdateScene(Scene& s, GlRenderer& renderer, float time) {
  for (int g = 0; g < 14; ++g) {
    BuildFan(s.fanData, g, time);
    // The handle stays the same, so the frame item that refers to this fan needs no change.
    renderer.UpdateMesh(s.fans[g], s.fanData);
  }
  // Removes last frame's figures before new ones are added; otherwise the list would grow by 140
  // boxes a frame.
  s.frame.items.resize(s.figureItemStart);
  AddFigures(s, time);
  for (ParticleBatch& batch : s.frame.particles)
    for (size_t i = 0; i < batch.particles.size(); ++i) {
      const float a = i * 0.7f + time;
      batch.particles[i].position = {std::cos(a) * 1.5f, 1.f + std::sin(a * 1.3f), 8.f + std::sin(a) * 1.5f};
    }
}

Scene BuildScene(GlRenderer& renderer) {
  Scene s;
  // The box and floor pass false because their meshes stay as created; the fans, which UpdateMesh
  // rewrites, pass true.
  s.box = renderer.CreateMesh(primitives::Box(), false);
  s.floor = renderer.CreateMesh(primitives::Plane({32.f, 54.f}), false);
  RenderFrame& f = s.frame;
  f.clearColor = {0.1f, 0.1f, 0.12f, 1.f};
  f.camera.position = {0.f, 30.f, -24.f};
  // From (0, 30, -24) this direction meets the floor at (0, 0, -2), near the middle of the level.
  f.camera.rotation = LookRotation(Vec3(0.f, -30.f, 22.f));
  f.camera.fieldOfView = 60.f;
  Material floor;
  floor.color = {0.55f, 0.6f, 0.55f, 1.f};
  floor.castsShadows = false;
  f.items.push_back({s.floor, floor, Mat4(1.f), RenderQueue::Opaque});
  // 300 level boxes: an outer wall ring, inner walls and crates.
  int placed = 0;
  Material wall;
  wall.color = {0.75f, 0.72f, 0.65f, 1.f};
  Material crate;
  crate.color = {0.6f, 0.42f, 0.25f, 1.f};
  // Fifty steps of two boxes give 100, with z running from -26 to 26 inclusive.
  for (int i = 0; i < 50 && placed < 300; ++i, placed += 2) {  // long sides
    const float z = -26.f + i * (52.f / 49.f);
    f.items.push_back({s.box, wall, Place({-15.5f, 1.f, z}, {1.f, 2.f, 1.1f}), RenderQueue::Opaque});
    f.items.push_back({s.box, wall, Place({15.5f, 1.f, z}, {1.f, 2.f, 1.1f}), RenderQueue::Opaque});
  }
  // Thirty steps of two bring the total to 160, which leaves 140 for the grid below.
  for (int i = 0; i < 30 && placed < 300; ++i, placed += 2) {  // short sides
    const float x = -15.f + i * (30.f / 29.f);
    f.items.push_back({s.box, wall, Place({x, 1.f, -26.5f}, {1.1f, 2.f, 1.f}), RenderQueue::Opaque});
    f.items.push_back({s.box, wall, Place({x, 1.f, 26.5f}, {1.1f, 2.f, 1.f}), RenderQueue::Opaque});
  }
  for (int i = 0; placed < 300; ++i, ++placed) {  // crates and wall stubs on a jittered grid
    const float x = -12.f + (i % 10) * 2.7f + std::sin(i * 1.7f) * 0.5f;
    const float z = -22.f + (i / 10) * 3.3f + std::cos(i * 2.3f) * 0.5f;
    // Two of every three are crates: 93 crates and 47 wall stubs.
    const bool isCrate = i % 3 != 0;
    const Vec3 size = isCrate ? Vec3(0.9f) : Vec3(2.2f, 2.f, 0.5f);
    f.items.push_back(
        {s.box, isCrate ? crate : wall, Place({x, size.y * 0.5f, z}, size), RenderQueue::Opaque});
  }
  // Vision cones on the floor.
  Material cone;
  cone.color = {1.f, 0.95f, 0.4f, 0.35f};
  cone.unlit = true;
  cone.castsShadows = false;
  s.fanItemStart = f.items.size();
  for (int g = 0; g < 14; ++g) {
    BuildFan(s.fanData, g, 0.f);
    s.fans[g] = renderer.CreateMesh(s.fanData, true);
    // The 0.02 lift keeps the cone out of the floor's plane, where the two surfaces would compete
    // for the same depth.
    f.items.push_back({s.fans[g], cone, Place(GuardPosition(g) + Vec3(0.f, 0.02f, 0.f), Vec3(1.f)),
                       RenderQueue::FloorDecal});
  }
  // Has to follow every other item: the floor, 300 boxes and 14 fans put figureItemStart at 315.
  AddFigures(s, 0.f);
  // A path line with a striped scrolling texture.
  uint8_t stripes[16 * 4];
  for (int i = 0; i < 16; ++i) {
    // Half of the 16 texels are bright and half dark, which makes one stripe pair per repeat.
    const uint8_t v = i < 8 ? 255 : 90;
    stripes[i * 4] = v, stripes[i * 4 + 1] = v, stripes[i * 4 + 2] = v, stripes[i * 4 + 3] = 230;
  }
  LineStrip path;
  path.points = {{-2.f, 0.05f, -18.f}, {-2.f, 0.05f, -8.f}, {4.f, 0.05f, -2.f}, {4.f, 0.05f, 6.f}};
  path.width = 0.35f;
  path.material.texture = renderer.CreateTexture(16, 1, stripes, true, true);
  path.material.textureScale = {1.f, 1.f};
  path.material.color = {0.4f, 0.9f, 1.f, 1.f};
  f.lines.push_back(path);
  ParticleBatch burst;
  burst.blend = ParticleBlend::Additive;
  // The zero positions are placeholders; UpdateScene moves the particles before each Render.
  for (int i = 0; i < 40; ++i) burst.particles.push_back({Vec3(0.f), 0.35f, {1.f, 0.8f, 0.2f, 0.8f}});
  f.particles.push_back(burst);
  // 20 labels: the HUD and guard name tags.
  const char* hud[] = {"LEVEL 12", "Coins: 1 250", "Best: 3 stars", "Tap to move", "Alarm!"};
  for (int i = 0; i < 20; ++i) {
    UiText t;
    t.text = i < 5 ? std::string(hud[i]) : std::string("Guard ").append(std::to_string(i - 4));
    t.pixelSize = i < 5 ? 40 : 24;
    t.bold = i < 5;
    t.color = i == 4 ? Vec4(1.f, 0.3f, 0.2f, 1.f) : Vec4(1.f);
    // The first five labels stack 56 pixels apart. The rest fill three columns: i = 5 is column 2
    // of row 1, at (360, 640).
    t.rect = i < 5 ? PixelRect{20.f, 20.f + i * 56.f, 500.f, 50.f}
                   : PixelRect{float(20 + (i % 3) * 170), float(600 + (i / 3) * 40), 160.f, 36.f};
    t.alignment = {0.f, 0.5f};
    f.ui.push_back(t);
  }
  UiQuad timer;
  timer.rect = {420.f, 840.f, 100.f, 100.f};
  timer.color = {1.f, 1.f, 1.f, 0.9f};
  timer.fill = 0.7f;
  f.ui.emplace_back(std::in_place_type<UiQuad>, timer);
  return s;
}

// Members are destroyed in reverse order, so the renderer goes before the window that was created
// ahead of it.
struct Context {
  std::optional<Window> window;
  std::unique_ptr<GlRenderer> renderer;
  Scene scene;
};

Context& Shared() {
  static Context context = [] {
    Context c;
    c.window = Window::Create({"render bench", kWidth, kHeight, true});
    // Each step needs the one before it. A failed window leaves the renderer null as well, so
    // callers test only the renderer.
    if (c.window) c.renderer = GlRenderer::Create();
    if (c.renderer) c.scene = BuildScene(*c.renderer);
    return c;
  }();
  return context;
}

void BM_StressFrame(benchmark::State& state) {
  Context& c = Shared();
  if (!c.renderer) {
    state.SkipWithError("no OpenGL context (offscreen driver)");
    return;
  }
  c.scene.frame.light.shadows = static_cast<ShadowMode>(state.range(0));
  std::vector<double> frames;
  // Animation time restarts at 0 and advances by a fixed 1/60 s whatever the real frame took, so
  // every shadow mode draws the same sequence of poses.
  float time = 0.f;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // The clock is already running, so rebuilding and uploading the fans counts towards the frame
    // time.
    UpdateScene(c.scene, *c.renderer, time);
    c.renderer->Render(c.scene.frame, kWidth, kHeight);
    // OpenGL may queue commands and return early; waiting here makes the measured time include the
    // drawing itself.
    c.renderer->Finish();
    c.window->Swap();
    frames.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    time += 1.f / 60.f;
  }
  std::sort(frames.begin(), frames.end());
  // Takes the upper middle value for an even count, such as index 2 of 4, and 0 when no frame was
  // recorded.
  const double median = frames.empty() ? 0.0 : frames[frames.size() / 2];
  state.counters["median_ms"] = median;
  state.counters["ratio_to_20ms"] = median / 20.0;
  state.counters["draw_calls"] = c.renderer->Stats().drawCalls;
}
BENCHMARK(BM_StressFrame)
    ->ArgName("shadows")
    ->Arg(static_cast<int>(ShadowMode::Off))
    ->Arg(static_cast<int>(ShadowMode::Hard))
    ->Arg(static_cast<int>(ShadowMode::Filtered))
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void WriteScreenshot() {
  Context& c = Shared();
  if (!c.renderer) return;
  c.scene.frame.light.shadows = ShadowMode::Hard;
  UpdateScene(c.scene, *c.renderer, 0.5f);
  c.renderer->Render(c.scene.frame, kWidth, kHeight);
  // Saved before Swap, because the back buffer's contents are undefined after a swap.
  if (c.renderer->SavePng("/tmp/render_stress.png", kWidth, kHeight))
    std::printf("stress frame written to /tmp/render_stress.png\n");
  c.window->Swap();
}

}  // namespace
}  // namespace ss

int main(int argc, char** argv) {
  // Running this first also creates the shared window, renderer and scene, so that setup is done
  // before any frame is timed.
  ss::WriteScreenshot();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
