#include "game/scenes/PlayerObject.h"

#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/scenes/Figure.h"

namespace ss {
namespace {

// Quick enough to be fun, turning fast so that the figure faces where it runs.
constexpr float kSpeed = 6.f, kAngularSpeed = 720.f, kAcceleration = 40.f, kStoppingDistance = 0.1f;
constexpr float kRadius = 0.45f, kHeight = 1.8f;

}  // namespace

GameObject& BuildPlayerObject(Scene& scene, const Skin& skin) {
  GameObject& player = scene.CreateObject("Player_" + skin.name);
  player.SetTag("Player");
  player.SetReported(true);
  player.transform().SetPosition({0.f, 0.f, 2.f});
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
  BuildFigure(player, skin.look, anim);
  player.SetActive(false);
  return player;
}

}  // namespace ss
