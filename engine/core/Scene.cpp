/*
 * Owns a scene's objects and takes their components through the lifecycle. A new component enters
 * components_ and pendingWake_, moves on to pendingStart_ when it wakes, and gets the per-frame
 * calls once RunStart has started it. Destroy only marks and queues; FlushDestroyed runs the last
 * callbacks and frees the objects. Since callbacks may change the scene while it is being walked,
 * lists are copied or swapped out first, and components_ gets nulls in place of removed entries.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "engine/core/Log.h"

namespace ss {
namespace {

// The one walk over a subtree, depth first in child order. Each object's children are taken as they
// stand right after its own visit, so a visitor may add, move or destroy objects.
template <class Visit>
void WalkSubtree(GameObject& root, const Visit& visit) {
  visit(root);
  for (Transform* child : std::vector<Transform*>(root.transform().children()))
    WalkSubtree(child->gameObject(), visit);
}

std::vector<GameObject*> Subtree(GameObject& root) {
  std::vector<GameObject*> out;
  WalkSubtree(root, [&](GameObject& o) { out.push_back(&o); });
  return out;
}

}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
  // From here on Destroy does nothing, so the callbacks below cannot queue removals. They run
  // while all objects still exist and may reach one another.
  unloading_ = true;
  for (GameObject* root : std::vector<GameObject*>(roots_)) DisableForRemoval(*root);
  for (Component* c : components_)
    if (c) sequences_.Stop(*c, nullptr);
  roots_.clear();
  // Children before parents is not needed: transforms only point at each other and all go together.
  objects_.clear();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& o = *owned;
  objects_.push_back(std::move(owned));
  // Starts as a root even when a parent is given, because Reparent expects an object without an
  // old parent to be in roots_.
  roots_.push_back(&o);
  if (parent) o.transform().SetParent(&parent->transform(), false);
  return o;
}

void Scene::Register(Component& c) {
  components_.push_back(&c);
  pendingWake_.push_back(&c);
  if (!building() && c.owner_->activeInHierarchy()) {
    // The entry must go before Wake: Awake may add components, and pop_back would then take off
    // one of theirs.
    pendingWake_.pop_back();
    Wake(c);
  }
}

void Scene::Wake(Component& c) {
  // Set before Awake, so that an active-state change made inside it does not wake the component
  // twice. Awake may also disable, deactivate or destroy, hence the fresh check before OnEnable.
  c.awoken_ = true;
  pendingStart_.push_back(&c);
  c.Awake();
  if (c.enabled_ && c.owner_->activeInHierarchy() && !c.owner_->destroyed()) c.OnEnable();
}

void Scene::EndBuild() {
  assert(buildDepth_ > 0);
  // Builds nest, and only the outermost end wakes anything.
  if (--buildDepth_ > 0) return;
  std::vector<Component*> pending;
  pending.swap(pendingWake_);
  for (Component* c : pending) {
    if (!c) continue;
    // An earlier Awake in this loop may have activated this object and so woken the component
    // already. Those still inactive go back to wait for ApplyActiveState.
    if (c->owner_->activeInHierarchy() && !c->awoken_)
      Wake(*c);
    else if (!c->awoken_)
      pendingWake_.push_back(c);
  }
}

// A copy, because a lifecycle call may add or remove components of the object it runs on.
std::vector<Component*> Scene::ComponentsOf(const GameObject& o) {
  std::vector<Component*> comps;
  comps.reserve(o.components_.size());
  for (const auto& c : o.components_) comps.push_back(c.get());
  return comps;
}

void Scene::Reparent(GameObject& object, GameObject* oldParent, GameObject* newParent) {
  // A move between two parents leaves roots_ alone; an object that becomes a root goes last in
  // root order.
  if (!oldParent) roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
  if (!newParent) roots_.push_back(&object);
}

void Scene::ApplyActiveState(GameObject& root) {
  // All flags in the subtree are settled before the first callback, so callbacks see the final
  // state. Switching off a parent puts its active children in turnedOff too, but their activeSelf_
  // stays true and brings them back with the parent.
  std::vector<GameObject*> turnedOn, turnedOff;
  // Parents are visited before their children, so a parent's state is already the new one.
  WalkSubtree(root, [&](GameObject& o) {
    const GameObject* parent = o.parent();
    const bool now = (!parent || parent->activeInHierarchy_) && o.activeSelf_;
    if (now != o.activeInHierarchy_) {
      o.activeInHierarchy_ = now;
      (now ? turnedOn : turnedOff).push_back(&o);
    }
  });

  for (GameObject* o : turnedOff)
    for (Component* c : ComponentsOf(*o)) {
      if (c->awoken_ && c->enabled_) c->OnDisable();
      // Outside the check above, because a disabled component may still have sequences running.
      // Delayed calls are left pending.
      sequences_.Stop(*c, nullptr);
    }
  for (GameObject* o : turnedOn) {
    for (Component* c : ComponentsOf(*o)) {
      if (!o->activeInHierarchy_) break;  // a callback switched it off again
      if (!c->awoken_) {
        if (building()) continue;
        std::erase(pendingWake_, c);
        Wake(*c);
      } else if (c->enabled_) {
        c->OnEnable();
      }
    }
  }
}

void Scene::Destroy(GameObject& object) {
  if (unloading_ || object.destroyed_) return;
  // The whole subtree is marked but only its top is queued, so a later Destroy on a descendant
  // returns early.
  WalkSubtree(object, [](GameObject& o) { o.destroyed_ = true; });
  destroyQueue_.push_back(&object);
}

void Scene::Destroy(Component& component) {
  // A component of an object on its way out goes with it; queued twice, it would be freed twice.
  if (unloading_ || component.destroyQueued_ || component.owner_->destroyed_) return;
  component.destroyQueued_ = true;
  destroyComponentQueue_.push_back(&component);
}

void Scene::DisableForRemoval(GameObject& root) {
  for (GameObject* o : Subtree(root))
    for (Component* c : ComponentsOf(*o)) {
      if (c->awoken_ && c->enabled_ && o->activeInHierarchy_) c->OnDisable();
      if (c->awoken_) c->OnDestroy();
      // Comes after the callbacks, so that sequences or delayed calls they start end as well.
      sequences_.Stop(*c, nullptr);
      sequences_.CancelInvoke(*c, nullptr);
    }
}

void Scene::Unlink(Component& c) {
  // Nulled rather than erased, so that the other entries keep their index for RunCallback;
  // FlushDestroyed drops the nulls when it is done.
  std::replace(components_.begin(), components_.end(), &c, static_cast<Component*>(nullptr));
  std::erase(pendingWake_, &c);
  std::erase(pendingStart_, &c);
  sequences_.Stop(c, nullptr);
  sequences_.CancelInvoke(c, nullptr);
}

void Scene::FlushDestroyed() {
  // OnDisable and OnDestroy may destroy more, so rounds go on until both queues are empty.
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    // Components go before objects: one queued here may belong to an object that was queued after
    // it, and would be freed with that object.
    std::vector<Component*> comps;
    comps.swap(destroyComponentQueue_);
    for (Component* c : comps) {
      if (c->awoken_ && c->enabled_ && c->owner_->activeInHierarchy()) c->OnDisable();
      if (c->awoken_) c->OnDestroy();
      Unlink(*c);
      auto& list = c->owner_->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }),
                 list.end());
    }
    std::vector<GameObject*> queue;
    queue.swap(destroyQueue_);
    // Objects are gathered here and freed together after the loop, so the callbacks of a later
    // root can still reach those of an earlier one.
    std::unordered_set<GameObject*> doomed;
    for (GameObject* root : queue) {
      DisableForRemoval(*root);
      WalkSubtree(*root, [&](GameObject& o) {
        doomed.insert(&o);
        for (const auto& c : o.components_) Unlink(*c);
      });
      if (Transform* p = root->transform().parent())
        p->DetachChild(&root->transform());
      else
        roots_.erase(std::remove(roots_.begin(), roots_.end(), root), roots_.end());
    }
    std::erase_if(objects_, [&](const auto& o) { return doomed.count(o.get()) > 0; });
  }
  std::erase(components_, nullptr);
}

template <class Call>
void Scene::RunCallback(uint8_t bit, Call call) {
  // The count is fixed up front, so components added by a callback are not visited in this pass;
  // indexing survives the vector growing. The base callbacks clear their own bit: with only Update
  // overridden, callbacks_ goes from 7 to 2 after one call of each. An override must therefore not
  // call the base version, or it is skipped from then on.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && (c->callbacks_ & bit) && c->enabled_ && c->owner_->activeInHierarchy_) call(*c);
  }
}

void Scene::RunFixedUpdate() {
  RunCallback(Component::kFixedUpdateBit, [](Component& c) { c.FixedUpdate(); });
}

void Scene::RunUpdate() {
  RunCallback(Component::kUpdateBit, [](Component& c) { c.Update(); });
}

void Scene::RunLateUpdate() {
  RunCallback(Component::kLateUpdateBit, [](Component& c) { c.LateUpdate(); });
}

void Scene::RunStart() {
  std::vector<Component*> list;
  // Components woken by a Start land in the emptied pendingStart_ and wait for the next call. If A
  // is disabled and B's Start adds C, the list ends as A, C.
  list.swap(pendingStart_);
  std::vector<Component*> kept;
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c || c->started_) continue;
    if (c->enabled_ && c->owner_->activeInHierarchy_ && !c->owner_->destroyed_) {
      c->started_ = true;
      c->Start();
      // Start may have destroyed or queued others; a pointer nulled by Unlink is skipped next round.
    } else {
      kept.push_back(c);
    }
  }
  kept.insert(kept.end(), pendingStart_.begin(), pendingStart_.end());
  pendingStart_.swap(kept);
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& visit) const {
  for (GameObject* root : std::vector<GameObject*>(roots_)) WalkSubtree(*root, visit);
}

GameObject* Scene::FindIn(std::string_view path, bool includeInactive) const {
  // "A/B/C" splits into "A", matched against objects at any depth, and "B/C", looked up below each
  // match. With nothing after the slash the match itself is meant.
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& o) {
    // The walk cannot stop early, so later visits return at once after a hit. A match whose path
    // fails or whose target is inactive does not end the search.
    if (found || o.destroyed_ || o.name() != first) return;
    Transform* t = rest.empty() ? &o.transform() : o.transform().Find(rest);
    if (t && (includeInactive || t->gameObject().activeInHierarchy())) found = &t->gameObject();
  });
  return found;
}

GameObject* Scene::Find(std::string_view nameOrPath) const { return FindIn(nameOrPath, false); }

GameObject* Scene::FindIncludingInactive(std::string_view nameOrPath) const {
  return FindIn(nameOrPath, true);
}

void Scene::MoveRootTo(GameObject& object, Scene& target) {
  assert(!object.parent());
  const std::vector<GameObject*> moved = Subtree(object);
  roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
  target.roots_.push_back(&object);
  for (GameObject* o : moved) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == o; });
    // Only ownership moves; the object keeps its address, so pointers and Refs to it stay valid.
    target.objects_.push_back(std::move(*it));
    objects_.erase(it);
    o->scene_ = &target;
    for (const auto& c : o->components_) {
      Component* cp = c.get();
      std::replace(components_.begin(), components_.end(), cp, static_cast<Component*>(nullptr));
      target.components_.push_back(cp);
      // A wait for Start or Awake carries over, so that the new scene makes that call and the old
      // one does not.
      if (std::find(pendingStart_.begin(), pendingStart_.end(), cp) != pendingStart_.end()) {
        std::erase(pendingStart_, cp);
        target.pendingStart_.push_back(cp);
      }
      if (std::find(pendingWake_.begin(), pendingWake_.end(), cp) != pendingWake_.end()) {
        std::erase(pendingWake_, cp);
        target.pendingWake_.push_back(cp);
      }
      sequences_.MoveOwnerTo(*cp, target.sequences_);
    }
  }
}

}  // namespace ss
