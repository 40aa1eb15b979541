#include "game/scenes/BulletTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/guards/BulletScript.h"
#include "game/scenes/GameLayers.h"
#include "game/shell/SceneKit.h"

namespace ss {
namespace {

// Walls on a bullet's way are found by its swept step; the overlap still ends one fired from inside a wall.
constexpr float kRadius = 0.1f;
constexpr Vec3 kTracerSize{0.05f, 0.05f, 0.55f};
constexpr Vec4 kTracerColor{1.f, 0.93f, 0.55f, 1.f};

}  // namespace

std::shared_ptr<const Template> MakeBulletTemplate() {
  auto t = std::make_shared<Template>();
  t->name = "Bullet";
  t->build = [](GameObject& root) {
    root.SetTag("bullet");
    root.SetLayer(kSightlessLayer);
    root.AddComponent<Collider>(ColliderShape::Sphere(kRadius), true);
    root.AddComponent<BulletScript>();
    SurfaceMaterial m = kit::Plain(kTracerColor);
    m.unlit = true;
    m.castsShadows = false;
    // The tracer trails behind the bullet's point, like a streak of its last frame of flight.
    kit::Visual(root, "Tracer", kit::UnitBox(), {0.f, 0.f, -kTracerSize.z / 2.f}, kTracerSize, m);
  };
  return t;
}

}  // namespace ss
