#include "game/scenes/GuardTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "game/scenes/Figure.h"
#include "game/scenes/SceneKit.h"
#include "game/tutorial/AiPlayer_Tutorial.h"

namespace ss {
namespace {

// Patrol settings before the first alert; the alert values come from the level's tuning.
constexpr float kPatrolSpeed = 1.5f, kPatrolAngular = 100.f, kPatrolAcceleration = 100.f;
// Below the 1-unit arrival test of a patrol point and the 0.3 of a pursuit target.
constexpr float kStoppingDistance = 0.2f;
constexpr float kBodyRadius = 0.4f, kBodyHeight = 1.8f;
// How far a guard notices the player; the vision cone shows the same reach.
constexpr float kDetectionRadius = 9.f;

FigureLook GuardLook() {
  FigureLook l;
  l.shirt = {0.55f, 0.18f, 0.16f, 1.f};
  l.pants = {0.2f, 0.2f, 0.24f, 1.f};
  l.accent = {0.15f, 0.15f, 0.18f, 1.f};
  l.hat = FigureLook::Hat::Cap;
  l.gun = true;
  return l;
}

void Sensor(GameObject& root, const char* name, float yaw) {
  GameObject& s = root.scene().CreateObject(name, &root);
  s.transform().SetLocalPosition({0.f, 0.8f, 0.3f});
  s.transform().SetLocalRotation(Euler(0.f, yaw, 0.f));
}

}  // namespace

std::shared_ptr<const Template> MakeGuardTemplate() {
  auto t = std::make_shared<Template>();
  t->name = "AiPlayer";
  t->build = [](GameObject& root) {
    root.SetTag("Aiplayer");
    root.SetReported(true);
    NavMeshAgent& agent = root.AddComponent<NavMeshAgent>();
    agent.SetSpeed(kPatrolSpeed);
    agent.SetAngularSpeed(kPatrolAngular);
    agent.SetAcceleration(kPatrolAcceleration);
    agent.SetStoppingDistance(kStoppingDistance);
    agent.SetRadius(kBodyRadius);
    root.AddComponent<Collider>(ColliderShape::Capsule(kBodyRadius, kBodyHeight, {0.f, kBodyHeight / 2.f, 0.f}), true);
    Collider& detection = root.AddComponent<Collider>(ColliderShape::Sphere(kDetectionRadius, {0.f, 1.f, 0.f}), true);
    detection.SetTag("Untagged");
    detection.SetLayer(kIgnoreRaycastLayer);
    root.AddComponent<AiPlayer_Tutorial>().SetEnabled(false);

    GameObject& body = BuildFigure(root, GuardLook());
    GameObject& muzzle = root.scene().CreateObject("FirePosition", &body);
    muzzle.transform().SetLocalPosition({0.2f, 1.1f, 0.75f});
    Sensor(root, "SensorRight", 45.f);
    Sensor(root, "SensorLeft", -45.f);
    GameObject& cone = root.scene().CreateObject("ViewCone", &root);
    cone.transform().SetLocalPosition({0.f, 0.03f, 0.f});
  };
  return t;
}

}  // namespace ss
