/*
 * Sorts the colliders into three lists by when they need a new pose, rebuilds stale lists at the
 * next step or query, and poses only the lists that call needs.
 */
#include "engine/physics/ColliderPoses.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"

namespace ss {
void ColliderPoses::Sort(const std::vector<Collider*>& colliders) {
  moving_.clear();
  resting_.clear();
  contactless_.clear();
  contactlessLayers_ = 0;
  for (Collider* c : colliders) {
    // Tested first, so a static collider with an empty mask is left to the queries.
    if (c->contactMask() == 0) {
      contactless_.push_back(c);
      contactlessLayers_ |= LayerBit(c->layer());
    } else if (c->gameObject().isStaticInHierarchy()) {
      resting_.push_back(c);
    } else {
      moving_.push_back(c);
    }
  }
  stale_ = false;
}

void ColliderPoses::Pose(Collider& c) {
  if (c.body_ && c.isActiveAndEnabled()) c.SyncPose();
}

void ColliderPoses::BeforeStep(const std::vector<Collider*>& colliders) {
  const uint64_t changes = GameObject::staticChanges();
  const bool staticChanged = changes != staticChanges_;
  if (stale_ || staticChanged) Sort(colliders);
  for (Collider* c : moving_) Pose(*c);
  if (!staticChanged) return;
  for (Collider* c : resting_) Pose(*c);
  // Recorded only here, so a sort made by a query does not hide a static change from the next
  // step.
  staticChanges_ = changes;
}

void ColliderPoses::BeforeQuery(uint32_t mask, const std::vector<Collider*>& colliders) {
  if (stale_) Sort(colliders);
  if ((mask & contactlessLayers_) == 0) return;
  for (Collider* c : contactless_) Pose(*c);
}

}  // namespace ss
