#include "game/scenes/PlayerObject.h"

#include <array>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "game/flow/CameraController.h"
#include "game/player/Figure.h"
#include "game/player/Linerenderer_Controller.h"
#include "game/player/PlayerController.h"
#include "game/player/Rotate_Z.h"
#include "game/player/Shaker.h"
#include "game/player/TargetAim.h"
#include "game/shell/SceneKit.h"
#include "game/tutorial/Player_Tutorial.h"

namespace ss {
namespace {

// Quick enough to be fun, turning fast so that the figure faces where it runs.
constexpr float kSpeed = 6.f, kAngularSpeed = 720.f, kAcceleration = 40.f, kStoppingDistance = 0.1f;
constexpr float kRadius = 0.45f, kHeight = 1.8f;
// The bar floats above the head and a little towards the top of the screen in both views.
constexpr float kBarHeight = 2.3f, kBarAhead = 0.9f, kBarWidth = 1.2f;
constexpr float kLineWidth = 0.25f;
// The player's ring: cool against the guards' red, whatever the skin.
constexpr Vec4 kPlayerRing{0.3f, 0.9f, 1.f, 0.95f};

SurfaceMaterial Flat(Vec4 color) {
  SurfaceMaterial m = kit::Plain(color);
  m.unlit = true;
  m.castsShadows = false;
  return m;
}

// Frame (child 0) -> Fill (its child 0) whose x scale shows the health left; the fill's pivot is its
// left end, so it shrinks towards the left.
GameObject& BuildHealthBar(GameObject& player) {
  Scene& scene = player.scene();
  GameObject& bar = scene.CreateObject("Health_Bar", &player);
  bar.transform().SetLocalPosition({0.f, kBarHeight, 0.f});
  GameObject& frame = scene.CreateObject("Frame", &bar);
  frame.transform().SetLocalPosition({0.f, 0.f, kBarAhead});
  frame.AddComponent<Shaker>();
  GameObject& fill = scene.CreateObject("Fill", &frame);
  fill.transform().SetLocalPosition({-kBarWidth / 2.f, 0.02f, 0.f});
  kit::Visual(fill, "FillBox", kit::UnitBox(), {kBarWidth / 2.f, 0.f, 0.f}, {kBarWidth, 0.05f, 0.18f},
              Flat({0.25f, 0.85f, 0.3f, 1.f}));
  kit::Visual(frame, "Back", kit::UnitBox(), {0.f, 0.f, 0.f}, {kBarWidth + 0.1f, 0.04f, 0.28f},
              Flat({0.08f, 0.08f, 0.1f, 1.f}));
  return bar;
}

LineRenderer& BuildPathLine(GameObject& player) {
  GameObject& o = player.scene().CreateObject("PathLine", &player);
  LineRenderer& line = o.AddComponent<LineRenderer>();
  line.width = kLineWidth;
  line.material = Flat({1.f, 1.f, 1.f, 0.85f});
  line.material.texture = "stripes";
  line.material.textureScale = {1.f, 1.f};  // one chevron per unit of length
  o.AddComponent<Linerenderer_Controller>();
  return line;
}

// A burst with the name of its object.
struct Burst {
  const char* name;
  ParticleBurstDef look;
};

// A scene root: an effect placed where something happened stays there while the player runs on.
ParticleSystem& BuildBurst(GameObject& player, const Burst& b) {
  GameObject& o = player.scene().CreateObject(player.name() + "_" + b.name);
  o.transform().SetLocalRotation(Euler(-90.f, 0.f, 0.f));  // bursts upwards
  return o.AddComponent<ParticleSystem>(b.look);
}

// Kills show the first entries in turn; the last one of the list is never used.
constexpr std::array<Burst, 3> kDieBursts{{
    {"DieEffect1",
     {.count = 36,
      .speedMin = 2.f,
      .speedMax = 5.f,
      .coneDegrees = 45.f,
      .lifetime = 0.8f,
      .size = 0.18f,
      .gravity = 7.f,
      .colorStart = {1.f, 0.55f, 0.1f, 1.f},
      .colorEnd = {0.6f, 0.1f, 0.f, 0.f},
      .blend = ParticleBlend::Additive}},
    {"DieEffect2",
     {.count = 48,
      .speedMin = 1.f,
      .speedMax = 3.5f,
      .coneDegrees = 85.f,
      .lifetime = 1.1f,
      .size = 0.26f,
      .gravity = 2.f,
      .colorStart = {0.6f, 0.35f, 1.f, 1.f},
      .colorEnd = {0.1f, 0.6f, 1.f, 0.f},
      .blend = ParticleBlend::Additive}},
    {"DieEffect3",
     {.count = 60,
      .speedMin = 4.f,
      .speedMax = 8.f,
      .coneDegrees = 20.f,
      .lifetime = 0.5f,
      .size = 0.1f,
      .gravity = 12.f,
      .colorStart = {1.f, 0.95f, 0.4f, 1.f},
      .colorEnd = {1.f, 1.f, 1.f, 0.f},
      .blend = ParticleBlend::Alpha}},
}};

constexpr Burst kBlood{"BloodParticle",
                       {.count = 20,
                        .speedMin = 1.f,
                        .speedMax = 3.f,
                        .coneDegrees = 35.f,
                        .lifetime = 0.5f,
                        .size = 0.12f,
                        .gravity = 8.f,
                        .colorStart = {0.85f, 0.05f, 0.05f, 1.f},
                        .colorEnd = {0.4f, 0.f, 0.f, 0.f},
                        .blend = ParticleBlend::Alpha}};

// The camera follow starts with the player object, after the level generator has read the boundaries.
void BuildCameraFollow(GameObject& player) {
  GameObject& o = player.scene().CreateObject("CameraFollow", &player);
  player.scene().CreateObject("FollowPoint", &o);
  o.AddComponent<CameraController>();
}

void Wire(PlayerSteering& c, LineRenderer& line, ParticleSystem& blood, GameObject& aim, GameObject& bar,
          PlayFeedback& feedback) {
  c.Feedback = Ref<PlayFeedback>(feedback);
  c.lineRenderer = Ref<LineRenderer>(line);
  c.BloodParticle = Ref<ParticleSystem>(blood);
  c.TargetAim = Ref<GameObject>(aim);
  c.Health_Bar = Ref<GameObject>(bar);
}

}  // namespace

GameObject& BuildTargetAim(Scene& scene) {
  GameObject& aim = scene.CreateObject("TargetAim");
  aim.SetReported(true);
  aim.AddComponent<TargetAim>();
  // The spinner's forward points up, so that turning about it turns the ring on the floor.
  GameObject& spinner = scene.CreateObject("Spinner", &aim);
  spinner.transform().SetLocalRotation(Euler(-90.f, 0.f, 0.f));
  spinner.AddComponent<Rotate_Z>().speed = 240.f;
  GameObject& flat = scene.CreateObject("Flat", &spinner);
  flat.transform().SetLocalRotation(Euler(90.f, 0.f, 0.f));
  SurfaceMaterial ring = Flat(kit::colors::kDanger);
  ring.texture = "ring";
  ring.transparent = true;
  kit::Visual(flat, "Ring", kit::UnitPlane(), {0.f, 0.f, 0.f}, {1.6f, 1.f, 1.6f}, ring,
              RenderQueue::FloorDecal);
  for (int k = 0; k < 3; ++k) {
    GameObject& arm = scene.CreateObject("Arrow" + std::to_string(k + 1), &flat);
    arm.transform().SetLocalRotation(Euler(0.f, 120.f * static_cast<float>(k), 0.f));
    kit::Visual(arm, "Head", kit::UnitBox(), {0.f, 0.f, 1.0f}, {0.14f, 0.03f, 0.4f},
                Flat(kit::colors::kAccent), RenderQueue::FloorDecal);
  }
  aim.SetActive(false);
  return aim;
}

GameObject& BuildPlayerObject(Scene& scene, const Skin& skin, GameObject& targetAim, PlayFeedback& feedback) {
  GameObject& player = scene.CreateObject("Player_" + skin.name);
  player.SetTag("Player");
  player.SetReported(true);
  player.transform().SetPosition(PlayerSteering::kStart);
  NavMeshAgent& agent = player.AddComponent<NavMeshAgent>();
  agent.SetSpeed(kSpeed);
  agent.SetAngularSpeed(kAngularSpeed);
  agent.SetAcceleration(kAcceleration);
  agent.SetStoppingDistance(kStoppingDistance);
  agent.SetRadius(kRadius);
  player.AddComponent<Collider>(ColliderShape::Capsule(kRadius, kHeight, {0.f, kHeight / 2.f, 0.f}), true);
  // The animator's "speed" is the distance walked in one frame; at 50 frames a second that is units/s / 50.
  FigureAnimatorSettings anim;
  anim.speedFloatScale = 50.f;
  BuildFigure(player, skin.look, anim);  // child 0: the controllers take the animator there
  kit::ContactShadow(player, {1.2f, 1.2f});
  kit::FootRing(player, 1.5f, kPlayerRing);

  GameObject& bar = BuildHealthBar(player);
  LineRenderer& line = BuildPathLine(player);
  ParticleSystem& blood = BuildBurst(player, kBlood);
  std::vector<Ref<GameObject>> dieEffects;
  for (const Burst& b : kDieBursts) dieEffects.emplace_back(BuildBurst(player, b).gameObject());
  BuildCameraFollow(player);

  PlayerController& controller = player.AddComponent<PlayerController>();
  Wire(controller, line, blood, targetAim, bar, feedback);
  controller.DieEffects = std::move(dieEffects);
  Player_Tutorial& tutorial = player.AddComponent<Player_Tutorial>();
  Wire(tutorial, line, blood, targetAim, bar, feedback);
  tutorial.SetEnabled(false);
  player.SetActive(false);
  return player;
}

}  // namespace ss
