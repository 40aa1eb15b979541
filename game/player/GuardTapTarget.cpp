/*
 * Finds the guard meant by a tap by measuring on screen instead of casting a ray. Each live
 * guard's upright axis is projected to a screen segment, and the nearest one within reach wins.
 */
#include "game/player/GuardTapTarget.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/guards/AiPlayerController.h"
#include "game/level/LevelGenerator.h"
#include "game/tutorial/AiPlayer_Tutorial.h"

namespace ss {
namespace {

// The clamp keeps the nearest point on the segment: for a (0,0), b (0,10) and p (3,14), t is 1.4,
// cut to 1, and the distance is 5. A segment of no length counts as the point a.
float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float lengthSquared = glm::dot(ab, ab);
  const float t = lengthSquared > 0.f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.f, 1.f) : 0.f;
  return glm::length(p - (a + t * ab));
}

bool Dying(const GameObject& guard) {
  const auto* normal = guard.GetComponent<AiPlayerController>();
  const auto* tutorial = guard.GetComponent<AiPlayer_Tutorial>();
  return (normal && normal->_isDie) || (tutorial && tutorial->dying());
}

Collider* BodyCollider(const GameObject& guard) {
  for (Collider* c : guard.GetComponents<Collider>())
    if (c->enabled() && c->CompareTag("Aiplayer")) return c;
  return nullptr;
}

}  // namespace

std::optional<RaycastHit> GuardTapTarget::Pick(const Camera& camera, Vec2 screen) {
  const LevelGenerator* generator = LevelGenerator::Instance.get();
  if (!generator) return std::nullopt;
  // Half the target's width, in pixels: 30 at a window height of 960, 60 at 1920.
  const float reach = kReferenceWidth / 2.f * Input::screenSize().y / 960.f;
  std::optional<RaycastHit> best;
  float bestDistance = std::numeric_limits<float>::max();
  for (const Ref<GameObject>& g : generator->AiPlayers) {
    if (!g || !g->activeInHierarchy() || Dying(*g)) continue;
    Collider* body = BodyCollider(*g);
    if (!body) continue;
    const Vec3 feet = g->transform().position();
    const Vec3 a = camera.WorldToScreenPoint(feet),
               b = camera.WorldToScreenPoint(feet + Vec3(0.f, kTop, 0.f));
    if (a.z <= 0.f || b.z <= 0.f) continue;  // behind the camera
    const float d = DistanceToSegment(screen, {a.x, a.y}, {b.x, b.y});
    // On equal distances the guard earlier in the list is kept.
    if (d > reach || d >= bestDistance) continue;
    bestDistance = d;
    // The hit point is the guard's feet, not the spot that was tapped.
    best = RaycastHit{body, feet, a.z};
  }
  return best;
}

}  // namespace ss
