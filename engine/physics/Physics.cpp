/*
 * Keeps one process-wide collision world beside the list of registered colliders and turns the
 * world's answers about bodies into Collider pointers. A body's user data is its collider's
 * address, which is how hits and contact events lead back to game objects. Raycast, OverlapBox and
 * LinecastTagged go through Posed, so poses are handled for their mask before the world is asked.
 * Step does the same for contacts, then delivers the events to the trigger handlers of both sides.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderPoses.h"

namespace ss {
namespace {

Collider* ColliderOf(uint64_t userData) { return reinterpret_cast<Collider*>(userData); }

struct PhysicsState {
  PhysicsState() { Reset(); }
  // Replaces the world only; the namer is set again because a new world starts without one.
  void Reset() {
    world = std::make_unique<PhysicsWorld>();
    world->SetNamer(Name);
  }
  static std::string Name(uint64_t userData) {
    const GameObject& o = ColliderOf(userData)->gameObject();
    return "collider of '" + o.name() + "' at " + FormatPosition(o.transform().position());
  }
  std::unique_ptr<PhysicsWorld> world;
  std::vector<Collider*> colliders;
  ColliderPoses poses;
  std::vector<ContactEvent> events;
};

PhysicsState& State() {
  // Never destroyed: a scene still loaded at exit unregisters here in any teardown order.
  static PhysicsState* state = new PhysicsState;
  return *state;
}

// Tells the handlers on `self`'s own object about `other`; Step calls it twice per event with the
// sides swapped.
void Deliver(Collider& self, Collider& other, ContactEvent::Type type) {
  GameObject& o = self.gameObject();
  if (!o.activeInHierarchy()) return;
  // Copy: a handler may add components; handlers on disabled components are called too.
  std::vector<TriggerHandler*> handlers;
  for (const auto& c : o.components())
    if (auto* h = dynamic_cast<TriggerHandler*>(c.get())) handlers.push_back(h);
  for (TriggerHandler* h : handlers) {
    if (type == ContactEvent::Type::Enter)
      h->OnTriggerEnter(other);
    else
      h->OnTriggerExit(other);
  }
}

std::optional<RaycastHit> Hit(const std::optional<RayHit>& hit) {
  if (!hit) return std::nullopt;
  return RaycastHit{ColliderOf(hit->userData), hit->point, hit->distance};
}

}  // namespace

PhysicsWorld& Physics::World() { return *State().world; }

void Physics::Reset() {
  assert(State().colliders.empty() && "Reset between games, once every scene is gone");
  State().Reset();
}

const std::vector<Collider*>& Physics::Colliders() { return State().colliders; }

void Physics::Register(Collider& c) {
  State().colliders.push_back(&c);
  State().poses.Changed();
}

void Physics::Unregister(Collider& c) {
  // Erasing in place keeps the remaining colliders in creation order, as Colliders() promises.
  std::erase(State().colliders, &c);
  State().poses.Changed();
}

void Physics::Resort() { State().poses.Changed(); }

PhysicsWorld& Physics::Posed(uint32_t mask) {
  PhysicsState& s = State();
  s.poses.BeforeQuery(mask, s.colliders);
  return *s.world;
}

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           uint32_t mask) {
  return Hit(Posed(mask).Raycast(origin, direction, maxDistance, mask));
}

void Physics::OverlapBox(const Vec3& lo, const Vec3& hi, std::vector<BodyId>& out, uint32_t mask) {
  Posed(mask).QueryBox(lo, hi, mask, out);
}

std::optional<RaycastHit> Physics::RaycastAmong(std::span<const BodyId> bodies, const Vec3& origin,
                                                const Vec3& direction, float maxDistance) {
  // Does not go through Posed: bodies are tested at the poses the world already holds, normally
  // those from the OverlapBox that gathered them.
  return Hit(State().world->RaycastAmong(bodies, origin, direction, maxDistance));
}

std::optional<RaycastHit> Physics::LinecastTagged(const Vec3& from, const Vec3& to, std::string_view tag,
                                                  uint32_t mask) {
  // Each ray restarts just inside the collider it passed: a ray never hits the collider holding its origin.
  constexpr float kStepInside = 1e-4f;
  const Vec3 span = to - from;
  const float length = glm::length(span);
  // Written as a negated comparison so that a NaN length is turned away along with zero.
  if (!(length > 0.f) || !std::isfinite(length)) return std::nullopt;
  const Vec3 direction = span / length;
  PhysicsWorld& world = Posed(mask);
  float travelled = 0.f;
  // The cap allows one ray per registered collider plus a last one, so the loop ends even if
  // rounding swallows the small step.
  for (size_t passed = 0; passed <= State().colliders.size() && travelled < length; ++passed) {
    const auto hit = world.Raycast(from + direction * travelled, direction, length - travelled, mask);
    if (!hit) return std::nullopt;
    Collider* collider = ColliderOf(hit->userData);
    if (collider->CompareTag(tag)) return RaycastHit{collider, hit->point, travelled + hit->distance};
    // With length 10 and an untagged hit at 3, the next ray starts at 3.0001 and is 6.9999 long; a
    // tagged hit 2 further on is reported at 5.0001.
    travelled += hit->distance + kStepInside;
  }
  return std::nullopt;
}

void Physics::Step() {
  PhysicsState& s = State();
  s.poses.BeforeStep(s.colliders);
  // FindContacts appends, so the last step's events must go first.
  s.events.clear();
  s.world->FindContacts(s.events);
  for (const ContactEvent& e : s.events) {
    // A handler earlier in the batch may have switched a collider off; its pairs no longer count.
    if (!s.world->Contains(e.a) || !s.world->Contains(e.b)) continue;
    Collider* a = ColliderOf(e.userA);
    Collider* b = ColliderOf(e.userB);
    if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled()) {
      // Only enters are dropped here; an exit still goes out, so a handler that saw the enter can
      // undo it.
      if (e.type == ContactEvent::Type::Enter) continue;
    }
    Deliver(*a, *b, e.type);
    Deliver(*b, *a, e.type);
  }
}

}  // namespace ss
