#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace ss {
namespace {

struct PhysicsState {
  PhysicsWorld world;
  std::vector<Collider*> colliders;
  std::vector<ContactEvent> events;
};

PhysicsState& State() {
  static PhysicsState state;
  return state;
}

Collider* ColliderOf(uint64_t userData) { return reinterpret_cast<Collider*>(userData); }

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

}  // namespace

PhysicsWorld& Physics::World() { return State().world; }

const std::vector<Collider*>& Physics::Colliders() { return State().colliders; }

void Physics::Register(Collider& c) { State().colliders.push_back(&c); }

void Physics::Unregister(Collider& c) { std::erase(State().colliders, &c); }

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           uint32_t mask) {
  const auto hit = State().world.Raycast(origin, direction, maxDistance, mask);
  if (!hit) return std::nullopt;
  return RaycastHit{ColliderOf(hit->userData), hit->point, hit->distance};
}

void Physics::Step() {
  PhysicsState& s = State();
  for (Collider* c : s.colliders)
    if (c->body_ && c->isActiveAndEnabled()) c->SyncPose();
  s.events.clear();
  s.world.FindContacts(s.events);
  for (const ContactEvent& e : s.events) {
    // A handler earlier in the batch may have switched a collider off; its pairs no longer count.
    if (!s.world.Contains(e.a) || !s.world.Contains(e.b)) continue;
    Collider* a = ColliderOf(e.userA);
    Collider* b = ColliderOf(e.userB);
    if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled()) {
      if (e.type == ContactEvent::Type::Enter) continue;
    }
    Deliver(*a, *b, e.type);
    Deliver(*b, *a, e.type);
  }
}

}  // namespace ss
