/*
 * Answers a ray cast inside Bullet's broadphase filter: each candidate on a masked layer is tested
 * in its own local frame, and Keep holds on to the closest entry.
 */
#include "engine/physics/detail/LayerRayCallback.h"

#include "engine/physics/detail/PrimitiveRay.h"

namespace ss {

bool LayerRayCallback::needsCollision(btBroadphaseProxy* proxy) const {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (((layerMask_ >> object->getUserIndex2()) & 1u) == 0) return false;
  const btTransform& transform = object->getWorldTransform();
  const btVector3 localFrom = transform.invXform(from_);
  const btVector3 localDelta = delta_ * transform.getBasis();  // basis transposed times delta
  Keep(object, RayEntryFraction(*object->getCollisionShape(), localFrom, localDelta));
  return false;
}

btScalar LayerRayCallback::addSingleResult(btCollisionWorld::LocalRayResult& /*result*/,
                                           bool /*normalInWorldSpace*/) {
  return m_closestHitFraction;  // never reached: needsCollision answers every candidate itself
}

void LayerRayCallback::Keep(const btCollisionObject* object, btScalar fraction) const {
  // A negative fraction is a miss. The strict bound keeps the first of equal hits and, as
  // hitFraction_ starts at 1, drops one exactly at the segment's end.
  if (fraction < 0 || fraction >= hitFraction_) return;
  hitFraction_ = fraction;
  hitObject_ = object;
}

}  // namespace ss
