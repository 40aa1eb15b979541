#include "game/guards/BulletScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/level/LevelGenerator.h"

namespace ss {
namespace {

// How far past the arena's boundary markers a bullet may fly before it is dropped; the enclosing walls
// stand on the markers.
constexpr float kBeyondArena = 1.f;

bool OutsideArena(const Vec3& p) {
  const LevelGenerator* arena = LevelGenerator::Instance.get();
  if (!arena) return false;
  return p.x < arena->boundary_left - kBeyondArena || p.x > arena->boundary_right + kBeyondArena ||
         p.z < arena->boundary_down - kBeyondArena || p.z > arena->boundary_top + kBeyondArena;
}

}  // namespace

void BulletScript::Update() {
  const Vec3 from = transform().position();
  const Vec3 to = from + transform().forward() * Time::deltaTime() * static_cast<float>(bulletSpeed);
  // A slow frame carries a bullet further than a wall is thick, so the whole step is tested.
  if (const auto wall = Physics::LinecastTagged(from, to, "wall")) {
    transform().SetPosition(wall->point);
    gameObject().scene().Destroy(gameObject());
    return;
  }
  transform().SetPosition(to);
  if (OutsideArena(to)) gameObject().scene().Destroy(gameObject());
}

void BulletScript::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("wall")) gameObject().scene().Destroy(gameObject());
}

}  // namespace ss
