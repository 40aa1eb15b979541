#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletShape.h"
#include "engine/physics/detail/LayerRayCallback.h"

namespace ss {
namespace {

// Broadphase groups: solids only ever pair with triggers, so wall-wall pairs are never made.
constexpr int kSolidGroup = 1;
constexpr int kTriggerGroup = 2;

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool IsFinite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The result indexes layerMatrix and serves as a shift count in the filter, so a value outside the
// range must not get past this point.
int SaneLayer(int layer, const std::string& owner) {
  if (layer >= 0 && layer < kLayerCount) return layer;
  Log::Warn("physics: " + owner + " asks for layer " + std::to_string(layer) + "; using layer " +
            std::to_string(kDefaultLayer) + ". Layers run from 0 to " + std::to_string(kLayerCount - 1) +
            ".");
  return kDefaultLayer;
}

// One slot of the body table. Bullet holds raw pointers to the object and its shape, which stay
// valid when the table grows because both live on the heap and only their owners move.
struct Body {
  std::unique_ptr<btCollisionObject> object;
  BulletShape bullet;
  // Sanitised but unscaled, so Rebuild can apply a new scale without compounding the old one.
  ColliderShape shape;
  Vec3 position{0.f};
  Quat rotation{1.f, 0.f, 0.f, 0.f};
  Vec3 scale{1.f};
  uint64_t userData = 0;
  uint32_t generation = 0;
  bool alive = false;
  bool enabled = false;
  bool trigger = false;
  bool warnedPose = false;
};

// An overlapping pair by body index, a < b.
struct Pair {
  uint32_t a = 0;
  uint32_t b = 0;
  friend auto operator<=>(const Pair&, const Pair&) = default;
};

Pair MakePair(int i, int j) {
  const auto a = static_cast<uint32_t>(i);
  const auto b = static_cast<uint32_t>(j);
  return a < b ? Pair{a, b} : Pair{b, a};
}

// The trigger/solid groups first, then the layer matrix and each side's contact mask (the layer is the
// object's user index 2, its contact mask user index 3).
struct LayerFilter final : btOverlapFilterCallback {
  const uint32_t* matrix = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    const int la = oa->getUserIndex2(), lb = ob->getUserIndex2();
    const auto maskA = static_cast<uint32_t>(oa->getUserIndex3()),
               maskB = static_cast<uint32_t>(ob->getUserIndex3());
    // With layers 2 and 5, this needs bit 5 in both matrix row 2 and A's mask, and bit 2 in B's
    // mask. Reading one row is enough because SetLayerCollision writes both halves of the matrix.
    return ((matrix[la] & maskA) >> lb) & (maskB >> la) & 1u;
  }
};

bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

// Bullet can keep contact points for shapes that are close but still apart, with a positive
// distance, so the existence of a manifold is not yet a touch.
bool Touching(const btPersistentManifold& manifold) {
  for (int i = 0; i < manifold.getNumContacts(); ++i) {
    if (manifold.getContactPoint(i).getDistance() <= btScalar(0)) return true;
  }
  return false;
}

// Bullet reserves room for 4096 contact pairs up front (megabytes); a level has a few dozen, and pairs past
// the pool are still allocated one by one.
btDefaultCollisionConstructionInfo SmallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

// Rays up to this long (units), the feelers and sight checks across a room, walk the broadphase by their
// bounding box: the box test is cheaper than the slab test and few nodes meet so small a box. A longer ray's
// box would take in most of the level.
constexpr float kShortRayLength = 16.f;

// A ray as every cast takes it: a unit direction and a length cut to kMaxRayLength; empty when unusable.
struct RaySegment {
  Vec3 unit;
  float length;
  btVector3 from, to;
};

std::optional<RaySegment> Segment(Vec3 origin, Vec3 direction, float maxDistance) {
  const float directionLength = glm::length(direction);
  if (!(directionLength > 0.f) || !std::isfinite(directionLength) || !(maxDistance > 0.f) ||
      !IsFinite(origin)) {
    return std::nullopt;
  }
  const Vec3 unit = direction / directionLength;
  const float length = std::min(maxDistance, PhysicsWorld::kMaxRayLength);
  return RaySegment{unit, length, ToBt(origin), ToBt(origin + unit * length)};
}

// Whether a broadphase node's bounds meet the box `lo` to `hi`, borders included.
bool Meets(const btDbvtVolume& volume, const btVector3& lo, const btVector3& hi) {
  const btVector3 &mins = volume.Mins(), &maxs = volume.Maxs();
  return mins.x() <= hi.x() && mins.y() <= hi.y() && mins.z() <= hi.z() && maxs.x() >= lo.x() &&
         maxs.y() >= lo.y() && maxs.z() >= lo.z();
}

struct BoxQuery final : btBroadphaseAabbCallback {
  BoxQuery(const std::vector<Body>& bodies, uint32_t mask, std::vector<BodyId>& out)
      : bodies(bodies), mask(mask), out(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (((mask >> object->getUserIndex2()) & 1u) == 0) return true;
    const auto index = static_cast<uint32_t>(object->getUserIndex());
    out.push_back({index, bodies[index].generation});
    return true;
  }
  const std::vector<Body>& bodies;
  uint32_t mask;
  std::vector<BodyId>& out;
};

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config{SmallPools()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  std::vector<Body> bodies;
  std::vector<uint32_t> freeSlots;
  std::vector<Pair> pairs;                          // overlapping at the previous FindContacts, sorted
  std::vector<Pair> current;                        // scratch for FindContacts
  mutable std::vector<const btDbvtNode*> rayStack;  // scratch for short rays, kept to spare allocations
  uint32_t layerMatrix[kLayerCount];
  LayerFilter filter;
  std::function<std::string(uint64_t)> namer;
  // Declared last so it goes first: it unlinks the bodies' objects as it is destroyed.
  btCollisionWorld world{&dispatcher, &broadphase, &config};

  std::string Name(uint64_t userData) const {
    return namer ? namer(userData) : "body with user data " + std::to_string(userData);
  }

  // A slot is reused with a higher generation: after body {3, 1} is removed, the next Add on slot
  // 3 returns {3, 2} and the old id no longer matches. The pointer holds only until Add grows the
  // table.
  Body* Find(BodyId id) {
    if (id.index >= bodies.size()) return nullptr;
    Body& body = bodies[id.index];
    return body.alive && body.generation == id.generation ? &body : nullptr;
  }

  BodyId IdOf(uint32_t index) const { return {index, bodies[index].generation}; }

  std::optional<RayHit> Hit(const LayerRayCallback& callback, Vec3 origin, const RaySegment& ray) const {
    if (!callback.HitObject()) return std::nullopt;
    const auto index = static_cast<uint32_t>(callback.HitObject()->getUserIndex());
    const float distance = callback.HitFraction() * ray.length;
    return RayHit{IdOf(index), bodies[index].userData, origin + ray.unit * distance, distance};
  }

  // A short ray's candidates: every leaf whose bounds meet the ray's own bounding box, in the order Bullet's
  // ray walk visits them (moving bodies first, the second child first). That walk tests each node with the
  // costlier slab test, and every node it passes meets the ray's box too, so the extra leaves are ones the
  // ray misses and the hits come in the same order: ties between equally near bodies are settled as before.
  void WalkShortRay(const RaySegment& ray, LayerRayCallback& callback) const {
    btVector3 lo = ray.from, hi = ray.from;
    lo.setMin(ray.to);
    hi.setMax(ray.to);
    for (const btDbvt& tree : broadphase.m_sets) {
      if (!tree.m_root) continue;
      rayStack.assign(1, tree.m_root);
      while (!rayStack.empty()) {
        const btDbvtNode* node = rayStack.back();
        rayStack.pop_back();
        if (!Meets(node->volume, lo, hi)) continue;
        if (node->isleaf()) {
          callback.needsCollision(static_cast<btBroadphaseProxy*>(node->data));
        } else {
          rayStack.push_back(node->childs[0]);
          rayStack.push_back(node->childs[1]);
        }
      }
    }
  }

  void Link(Body& body) {
    const int group = body.trigger ? kTriggerGroup : kSolidGroup;
    const int mask = body.trigger ? (kSolidGroup | kTriggerGroup) : kTriggerGroup;
    world.addCollisionObject(body.object.get(), group, mask);
  }

  void Unlink(Body& body) { world.removeCollisionObject(body.object.get()); }

  // Re-linking makes the broadphase find the pairs the new filter allows; known pairs stay until
  // FindContacts.
  void Relink(Body& body) {
    if (!body.enabled) return;
    Unlink(body);
    Link(body);
  }

  // Pairs hold bare indices without a generation, so an entry left behind could later be reported
  // as an exit of another body that took the slot.
  void DropPairs(uint32_t index) {
    std::erase_if(pairs, [index](const Pair& p) { return p.a == index || p.b == index; });
  }

  void ApplyTransform(Body& body) {
    // Kept as given so an unchanged pose compares equal; normalised only for Bullet.
    const float length = glm::length(body.rotation);
    const Quat r = length > 0.f ? body.rotation / length : Quat{1.f, 0.f, 0.f, 0.f};
    // The offset is already scaled, so only rotation and translation remain: position (10, 0, 0)
    // with offset (0, 1, 0) turned 90 degrees about z puts the centre at (9, 0, 0).
    btTransform transform(btQuaternion(r.x, r.y, r.z, r.w), ToBt(body.position + r * body.bullet.offset));
    body.object->setWorldTransform(transform);
    // A disabled body has no broadphase proxy to update; Link computes its bounds from the stored
    // transform on enabling.
    if (body.enabled) world.updateSingleAabb(body.object.get());
  }

  // Serves both a new scale and a new shape. The transform is reapplied at the end because the
  // centre offset can change with either. The pairs list is left alone, so a body that still
  // touches gives no second enter event.
  void Rebuild(Body& body) {
    BulletShape fresh = MakeBulletShape(body.shape, body.scale);
    // Pair algorithms may cache shape data: drop them before the old shape goes.
    if (btBroadphaseProxy* proxy = body.object->getBroadphaseHandle()) {
      broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    }
    body.object->setCollisionShape(fresh.shape.get());
    body.bullet = std::move(fresh);
    ApplyTransform(body);
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  std::fill(std::begin(impl_->layerMatrix), std::end(impl_->layerMatrix), kAllLayersMask);
  impl_->filter.matrix = impl_->layerMatrix;
  impl_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&impl_->filter);
}

PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::Add(const ColliderShape& shape, bool isTrigger, int layer, uint64_t userData) {
  Impl& im = *impl_;
  uint32_t index;
  if (!im.freeSlots.empty()) {
    index = im.freeSlots.back();
    im.freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(im.bodies.size());
    im.bodies.emplace_back();
  }
  Body& body = im.bodies[index];
  // Read before the reset below, which would put the counter back to 0 and let ids of the slot's
  // earlier bodies match again.
  const uint32_t generation = body.generation + 1;
  body = Body{};
  body.generation = generation;
  body.alive = true;
  body.enabled = true;
  body.trigger = isTrigger;
  body.userData = userData;
  body.shape = SanitizeShape(shape, im.Name(userData));
  body.bullet = MakeBulletShape(body.shape, body.scale);
  body.object = std::make_unique<btCollisionObject>();
  body.object->setCollisionShape(body.bullet.shape.get());
  body.object->setUserIndex(static_cast<int>(index));
  body.object->setUserIndex2(SaneLayer(layer, im.Name(userData)));
  body.object->setUserIndex3(static_cast<int>(kAllLayersMask));
  body.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(body.bullet.offset)));
  // Linking comes last: it computes the bounds from the shape and transform, and the pair filter
  // reads the layer and mask from the object.
  im.Link(body);
  return {index, generation};
}

void PhysicsWorld::SetNamer(std::function<std::string(uint64_t userData)> namer) {
  impl_->namer = std::move(namer);
}

// The object leaves the world before it is destroyed, since the world keeps a raw pointer to it.
// The cleared alive flag rejects old ids until Add raises the generation.
void PhysicsWorld::Remove(BodyId id) {
  Body* body = impl_->Find(id);
  if (!body) return;
  if (body->enabled) impl_->Unlink(*body);
  impl_->DropPairs(id.index);
  body->alive = false;
  body->object.reset();
  body->bullet = BulletShape{};
  impl_->freeSlots.push_back(id.index);
}

void PhysicsWorld::SetPose(BodyId id, Vec3 position, Quat rotation, Vec3 scale) {
  Body* body = impl_->Find(id);
  if (!body) return;
  // A pose with a NaN never compares equal, so it goes on to the finite check. There, one bad part
  // rejects the whole pose.
  if (position == body->position && rotation == body->rotation && scale == body->scale) return;
  if (!IsFinite(position) || !IsFinite(rotation) || !IsFinite(scale)) {
    if (!body->warnedPose) {
      Log::Warn("physics: " + impl_->Name(body->userData) +
                " was given a pose that is not finite; keeping its last pose. Check the owner's transform.");
      body->warnedPose = true;
    }
    return;
  }
  // Size is baked into the Bullet shape, so a new scale needs a new shape, whereas a move or turn
  // only needs the transform. Compare before scale is overwritten.
  const bool rescaled = scale != body->scale;
  body->position = position;
  body->rotation = rotation;
  body->scale = scale;
  if (rescaled) {
    impl_->Rebuild(*body);
  } else {
    impl_->ApplyTransform(*body);
  }
}

void PhysicsWorld::SetShape(BodyId id, const ColliderShape& shape) {
  Body* body = impl_->Find(id);
  if (!body) return;
  body->shape = SanitizeShape(shape, impl_->Name(body->userData));
  impl_->Rebuild(*body);
}

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
  Body* body = impl_->Find(id);
  if (!body || body->enabled == enabled) return;
  body->enabled = enabled;
  if (enabled) {
    impl_->Link(*body);
  } else {
    impl_->Unlink(*body);
    impl_->DropPairs(id.index);
  }
}

void PhysicsWorld::SetLayer(BodyId id, int layer) {
  Body* body = impl_->Find(id);
  if (!body) return;
  const int sane = SaneLayer(layer, impl_->Name(body->userData));
  if (sane == body->object->getUserIndex2()) return;
  body->object->setUserIndex2(sane);
  impl_->Relink(*body);
}

void PhysicsWorld::SetContactMask(BodyId id, uint32_t layerMask) {
  Body* body = impl_->Find(id);
  if (!body || static_cast<uint32_t>(body->object->getUserIndex3()) == layerMask) return;
  body->object->setUserIndex3(static_cast<int>(layerMask));
  impl_->Relink(*body);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Warn("PhysicsWorld: layer matrix cell (" + std::to_string(a) + ", " + std::to_string(b) +
              ") is outside layers 0 to " + std::to_string(kLayerCount - 1) + "; ignored.");
    return;
  }
  Impl& im = *impl_;
  if (LayersCollide(a, b) == collide) return;
  if (collide) {
    // Both halves are written to keep the matrix symmetric: for layers 2 and 5, row 2 gets bit 5
    // and row 5 gets bit 2.
    im.layerMatrix[a] |= LayerBit(b);
    im.layerMatrix[b] |= LayerBit(a);
  } else {
    im.layerMatrix[a] &= ~LayerBit(b);
    im.layerMatrix[b] &= ~LayerBit(a);
  }
  for (Body& body : im.bodies)
    if (body.alive) im.Relink(body);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  return ValidLayer(a) && ValidLayer(b) && ((impl_->layerMatrix[a] >> b) & 1u);
}

void PhysicsWorld::SetTrigger(BodyId id, bool isTrigger) {
  Body* body = impl_->Find(id);
  if (!body || body->trigger == isTrigger) return;
  body->trigger = isTrigger;
  impl_->Relink(*body);
}

bool PhysicsWorld::Contains(BodyId id) const { return impl_->Find(id) != nullptr; }

uint64_t PhysicsWorld::UserData(BodyId id) const {
  const Body* body = impl_->Find(id);
  return body ? body->userData : 0;
}

std::optional<RayHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                            uint32_t layerMask) const {
  const auto ray = Segment(origin, direction, maxDistance);
  if (!ray) return std::nullopt;
  LayerRayCallback callback(ray->from, ray->to, layerMask);
  if (ray->length <= kShortRayLength) {
    impl_->WalkShortRay(*ray, callback);
  } else {
    impl_->world.rayTest(ray->from, ray->to, callback);
  }
  return impl_->Hit(callback, origin, *ray);
}

void PhysicsWorld::QueryBox(Vec3 lo, Vec3 hi, uint32_t layerMask, std::vector<BodyId>& out) const {
  if (!IsFinite(lo) || !IsFinite(hi)) return;
  BoxQuery query(impl_->bodies, layerMask, out);
  impl_->broadphase.aabbTest(ToBt(glm::min(lo, hi)), ToBt(glm::max(lo, hi)), query);
}

std::optional<RayHit> PhysicsWorld::RaycastAmong(std::span<const BodyId> bodies, Vec3 origin, Vec3 direction,
                                                 float maxDistance) const {
  const auto ray = Segment(origin, direction, maxDistance);
  if (!ray) return std::nullopt;
  // The same exact test the broadphase walk runs on each of its candidates.
  LayerRayCallback callback(ray->from, ray->to, kAllLayersMask);
  for (const BodyId id : bodies) {
    const Body* body = impl_->Find(id);
    if (!body) continue;
    // A switched-off body is unlinked and has no proxy.
    if (btBroadphaseProxy* proxy = body->object->getBroadphaseHandle()) callback.needsCollision(proxy);
  }
  return impl_->Hit(callback, origin, *ray);
}

void PhysicsWorld::FindContacts(std::vector<ContactEvent>& events) {
  Impl& im = *impl_;
  // Moved bodies already updated their bounds in SetPose, so the full per-object AABB pass is skipped.
  im.world.computeOverlappingPairs();
  im.dispatcher.dispatchAllCollisionPairs(im.broadphase.getOverlappingPairCache(), im.world.getDispatchInfo(),
                                          &im.dispatcher);
  im.current.clear();
  for (int i = 0; i < im.dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold& manifold = *im.dispatcher.getManifoldByIndexInternal(i);
    if (Touching(manifold)) {
      im.current.push_back(
          MakePair(manifold.getBody0()->getUserIndex(), manifold.getBody1()->getUserIndex()));
    }
  }
  // The merge below depends on both lists being sorted and free of repeats; a pair with more than
  // one manifold would otherwise give several enter events.
  std::sort(im.current.begin(), im.current.end());
  im.current.erase(std::unique(im.current.begin(), im.current.end()), im.current.end());

  // Exit events read the slots too, which works because Remove drops a body's pairs before freeing
  // its slot.
  auto emit = [&](ContactEvent::Type type, const Pair& p) {
    events.push_back({type, im.IdOf(p.a), im.IdOf(p.b), im.bodies[p.a].userData, im.bodies[p.b].userData});
  };
  auto before = im.pairs.begin();
  auto now = im.current.begin();
  // Walks both sorted lists in step. With (0, 1), (2, 3) before and (0, 1), (1, 4) now, the shared
  // pair is passed over, (1, 4) gives an enter, and (2, 3) then gives an exit.
  while (before != im.pairs.end() || now != im.current.end()) {
    if (now == im.current.end() || (before != im.pairs.end() && *before < *now)) {
      emit(ContactEvent::Type::Exit, *before++);
    } else if (before == im.pairs.end() || *now < *before) {
      emit(ContactEvent::Type::Enter, *now++);
    } else {
      ++before;
      ++now;
    }
  }
  std::swap(im.pairs, im.current);
}

}  // namespace ss
