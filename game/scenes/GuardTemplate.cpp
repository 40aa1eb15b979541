/*
 * Builds a guard out of parts when its template is instantiated. MakeGuardTemplate returns a
 * template whose build function gives the root its agent, three trigger colliders and behaviour
 * components, then hangs the figure, muzzle, wall sensors, spotted sign and view cone below it.
 * The helpers above it create one child object apiece and return what the build function must
 * link. Those links are stored as Ref handles on the gun and the marker, so the objects have to
 * exist before the fields are filled.
 */
#include "game/scenes/GuardTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/guards/AIRayCast.h"
#include "game/guards/AiPlayerController.h"
#include "game/guards/BulletFireController.h"
#include "game/guards/FieldOfView.h"
#include "game/guards/PatrolSettings.h"
#include "game/guards/SpottedMarker.h"
#include "game/player/Figure.h"
#include "game/player/TintFlash.h"
#include "game/scenes/BulletTemplate.h"
#include "game/scenes/GameLayers.h"
#include "game/shell/SceneKit.h"
#include "game/tutorial/AiPlayer_Tutorial.h"

namespace ss {
namespace {

// Below the 1-unit arrival test of a patrol point and the 0.3 of a pursuit target.
constexpr float kStoppingDistance = 0.2f;
// Shared by the navigation agent's radius and the body capsule, so the guard is steered with the
// same width that it is touched with.
constexpr float kBodyRadius = 0.4f, kBodyHeight = 1.8f;
// One ray every 5 degrees: 23 rays for the 110-degree cone, smooth enough on a phone screen.
constexpr float kMeshResolution = 0.2f;

FigureLook GuardLook() {
  FigureLook l;
  l.shirt = {0.55f, 0.18f, 0.16f, 1.f};
  l.pants = {0.2f, 0.2f, 0.24f, 1.f};
  l.accent = {0.15f, 0.15f, 0.18f, 1.f};
  l.hat = FigureLook::Hat::Cap;
  l.gun = true;
  return l;
}

// Adds a wall sensor as a child of the guard, 0.8 up and 0.3 ahead of its centre. The yaw turns
// the sensor's forward axis while the direction tells the component which side it stands for, so
// the two must agree: 45 goes with right, -45 with left.
void Sensor(GameObject& root, const char* name, float yaw, Direction direction) {
  GameObject& s = root.scene().CreateObject(name, &root);
  s.transform().SetLocalPosition({0.f, 0.8f, 0.3f});
  s.transform().SetLocalRotation(Euler(0.f, yaw, 0.f));
  s.AddComponent<AIRayCast>().direction = direction;
}

// A short bright spray along the muzzle's facing.
constexpr ParticleBurstDef kMuzzleFlash{.count = 8,
                                        .speedMin = 2.f,
                                        .speedMax = 5.f,
                                        .coneDegrees = 20.f,
                                        .lifetime = 0.08f,
                                        .size = 0.12f,
                                        .gravity = 0.f,
                                        .drag = 0.f,
                                        .colorStart = {1.f, 0.95f, 0.6f, 1.f},
                                        .colorEnd = {1.f, 0.5f, 0.1f, 0.f},
                                        .blend = ParticleBlend::Additive};

// A round yellow sign with a dark "!", its face towards -z: the marker turns it to face the camera.
GameObject& SpottedSign(GameObject& root) {
  GameObject& sign = root.scene().CreateObject("Spotted", &root);
  sign.transform().SetLocalPosition({0.f, SpottedMarker::kMarkHeight, 0.f});
  auto flat = [](Vec4 c) {
    SurfaceMaterial m = kit::Plain(c);
    m.unlit = true;
    m.castsShadows = false;
    return m;
  };
  // The cylinder is flattened along its own y axis to 0.04, then turned 90 degrees about x so that
  // its round face looks along z instead of up.
  GameObject& disc = kit::Visual(sign, "Disc", kit::UnitCylinder(), {0.f, 0.f, 0.f}, {1.f, 0.04f, 1.f},
                                 flat(SpottedMarker::kMarkColor));
  disc.transform().SetLocalRotation(Euler(90.f, 0.f, 0.f));
  const Vec4 ink{0.12f, 0.08f, 0.05f, 1.f};
  // The ink sits at z -0.05, in front of the disc's face at -0.02, so the disc does not cover it.
  // The bar spans y -0.12 to 0.32 and the dot -0.335 to -0.185, which leaves the gap that makes it
  // read as an exclamation mark.
  kit::Visual(sign, "Bar", kit::UnitBox(), {0.f, 0.1f, -0.05f}, {0.16f, 0.44f, 0.02f}, flat(ink));
  kit::Visual(sign, "Dot", kit::UnitBox(), {0.f, -0.26f, -0.05f}, {0.16f, 0.15f, 0.02f}, flat(ink));
  // Hidden until something activates it through the marker's Mark reference.
  sign.SetActive(false);
  return sign;
}

MeshRenderer& ViewCone(GameObject& root) {
  GameObject& cone = root.scene().CreateObject("ViewCone", &root);
  // Lifted slightly off the floor so that the two flat surfaces do not fight for the same depth.
  cone.transform().SetLocalPosition({0.f, 0.03f, 0.f});
  MeshFilter& filter = cone.AddComponent<MeshFilter>();
  MeshRenderer& renderer = cone.AddComponent<MeshRenderer>();
  renderer.queue = RenderQueue::FloorDecal;
  renderer.material.color = SpottedMarker::kConeCalm;
  renderer.material.texture = "conefade";  // a soft far rim
  renderer.material.transparent = true;
  renderer.material.unlit = true;
  renderer.material.castsShadows = false;
  FieldOfView& view = cone.AddComponent<FieldOfView>();
  // Reach and angle come from GuardSight, next to the detection sphere's own numbers, so the drawn
  // cone follows when the sphere is resized: 4 ahead plus 5.5 radius gives a reach of 9.5.
  view.viewRadius = GuardSight::kConeRadius;
  view.viewAngle = GuardSight::kConeAngle;
  view.meshResolution = kMeshResolution;
  view.obstacleMask = kDefaultRaycastMask;
  view.viewMeshFilter = Ref<MeshFilter>(filter);
  return renderer;
}

}  // namespace

std::shared_ptr<const Template> MakeGuardTemplate() {
  auto t = std::make_shared<Template>();
  t->name = "AiPlayer";
  // The bullet template is made once and captured, so guards built from this template share it
  // instead of making their own.
  t->build = [bullet = MakeBulletTemplate()](GameObject& root) {
    root.SetTag("Aiplayer");
    root.SetReported(true);
    NavMeshAgent& agent = root.AddComponent<NavMeshAgent>();
    agent.SetSpeed(PatrolSettings::kSpeed);
    agent.SetAngularSpeed(PatrolSettings::kAngularSpeed);
    agent.SetAcceleration(PatrolSettings::kAcceleration);
    agent.SetStoppingDistance(kStoppingDistance);
    agent.SetRadius(kBodyRadius);
    root.AddComponent<Collider>(
        ColliderShape::Capsule(kBodyRadius, kBodyHeight, {0.f, kBodyHeight / 2.f, 0.f}), true);
    // The root carries several colliders; this one must not pass for the guard's body. It
    // therefore gets its own tag, layer and contact mask, while the body capsule above sets none
    // and goes by the root's. Along the forward axis it covers -1.5 to 9.5.
    Collider& detection = root.AddComponent<Collider>(
        ColliderShape::Sphere(GuardSight::kRadius, {0.f, 1.f, GuardSight::kAhead}), true);
    detection.SetTag("Untagged");
    detection.SetLayer(kSightlessLayer);
    detection.SetContactMask(kDetectionContactMask);
    Collider& tapTarget =
        root.AddComponent<Collider>(ColliderShape::Capsule(GuardTapTarget::kRadius, GuardTapTarget::kHeight,
                                                           {0.f, GuardTapTarget::kHeight / 2.f, 0.f}),
                                    true);
    tapTarget.SetLayer(kTapTargetLayer);
    tapTarget.SetContactMask(0);  // a touch of it is no kill, and a bullet passes by
    root.AddComponent<AiPlayerController>();
    BulletFireController& gun = root.AddComponent<BulletFireController>();
    gun.SetEnabled(false);
    root.AddComponent<AiPlayer_Tutorial>().SetEnabled(false);

    GameObject& body = BuildFigure(root, GuardLook());
    kit::ContactShadow(root, {1.2f, 1.2f});
    kit::FootRing(root, 1.4f, kit::colors::kDanger);
    // Parented to the figure, not the root, so the muzzle moves with the body that holds the gun.
    GameObject& muzzle = root.scene().CreateObject("FirePosition", &body);
    muzzle.transform().SetLocalPosition({0.2f, 1.1f, 0.75f});
    ParticleSystem& flash = muzzle.AddComponent<ParticleSystem>(kMuzzleFlash);
    gun.Bullet_Prefab = bullet;
    gun.FirePosition = Ref<GameObject>(muzzle);
    gun.FireParticle = Ref<ParticleSystem>(flash);
    Sensor(root, "SensorRight", 45.f, Direction::right);
    Sensor(root, "SensorLeft", -45.f, Direction::left);
    root.AddComponent<TintFlash>();
    SpottedMarker& spotted = root.AddComponent<SpottedMarker>();
    // The sign is created before the cone on the next line; swapping the two, or adding a child
    // after them, would take the cone out of last place.
    spotted.Mark = Ref<GameObject>(SpottedSign(root));
    spotted.Cone = Ref<MeshRenderer>(ViewCone(root));  // the last child: hidden at death
  };
  return t;
}

}  // namespace ss
