#pragma once
#include <cstdint>
#include <vector>

namespace ss {

class Collider;

/// Which colliders take their object's pose, and when: each fixed step only those that may move and may
/// pair. Colliders on objects marked static are posed again at the step after a static change is counted
/// (GameObject::staticChanges), and colliders that pair with nothing (contact mask 0) just before a query
/// that may see their layer. Contacts and trigger events are thus the same as when every collider is posed
/// every step.
class ColliderPoses {
 public:
  /// A collider was added or removed, or its layer or contact mask changed: sorted again at the next use.
  void Changed() { stale_ = true; }
  /// Each fixed step, before the contact search: poses what may have moved and may pair.
  void BeforeStep(const std::vector<Collider*>& colliders);
  /// Before a ray cast or box query against the layers of `mask`: poses the contact-less colliders there.
  void BeforeQuery(uint32_t mask, const std::vector<Collider*>& colliders);

 private:
  void Sort(const std::vector<Collider*>& colliders);
  static void Pose(Collider& c);

  std::vector<Collider*> moving_;       // posed every step
  std::vector<Collider*> resting_;      // on static objects: posed after a static change
  std::vector<Collider*> contactless_;  // pair with nothing: posed before the queries that see them
  uint32_t contactlessLayers_ = 0;
  uint64_t staticChanges_ = UINT64_MAX;  // GameObject::staticChanges() when resting_ was last posed
  bool stale_ = true;
};

}  // namespace ss
