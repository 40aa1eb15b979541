#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SequenceRunner.h"

namespace ss {

/// A scene owns its objects and runs the object phases of every frame.
///
/// Frame phases the loop calls, in order: RunFixedUpdate (per fixed step), RunStart, RunUpdate,
/// RunSequences, RunLateUpdate, FlushDestroyed. Objects and components created during a phase are
/// not called in that phase; they join from the next one that has not started yet.
class Scene {
 public:
  /// An empty scene named `name`.
  explicit Scene(std::string name);
  /// Unloads: OnDisable and OnDestroy for every live component, then frees every object.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// The scene's name.
  const std::string& name() const { return name_; }

  /// Creates an active object named `name`, a root or the last child of `parent`.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  /// Marks an object and its subtree for removal at the end of the frame.
  void Destroy(GameObject& object);
  /// Marks a component for removal at the end of the frame.
  void Destroy(Component& component);

  /// Opens a build: components added until the matching EndBuild wake together when it ends, after
  /// everything is wired. Builds nest.
  void BeginBuild() { ++buildDepth_; }
  /// Closes a build; the outermost one wakes every pending component of an active object, in creation order.
  void EndBuild();
  /// Whether a build is open.
  bool building() const { return buildDepth_ > 0; }

  /// The active object named `name`, or at the path "Parent/Child" (first segment matched at any
  /// depth, then children by name); null when none. Depth-first in scene order.
  GameObject* Find(std::string_view nameOrPath) const;
  /// Like Find, including inactive objects.
  GameObject* FindIncludingInactive(std::string_view nameOrPath) const;
  /// The first component of type T in scene order on an active object (or any object when
  /// `includeInactive`), or null.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachObject([&](GameObject& o) {
      if (!found && (includeInactive || o.activeInHierarchy())) found = o.GetComponent<T>();
    });
    return found;
  }
  /// Every component of type T in scene order on active objects (or all when `includeInactive`).
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachObject([&](GameObject& o) {
      if (includeInactive || o.activeInHierarchy())
        for (T* t : o.GetComponents<T>()) out.push_back(t);
    });
    return out;
  }
  /// Calls `visit` for every object, depth first: roots in order, each followed by its children in order.
  /// `visit` may create, reparent or destroy objects: each object's children are taken as they stand right
  /// after its own visit.
  void ForEachObject(const std::function<void(GameObject&)>& visit) const;
  /// The root objects in order.
  const std::vector<GameObject*>& roots() const { return roots_; }
  /// Number of live objects.
  size_t objectCount() const { return objects_.size(); }

  /// The scene's sequence and delayed-call scheduler.
  SequenceRunner& sequences() { return sequences_; }

  /// Fixed step: FixedUpdate of every started, enabled component on an active object.
  void RunFixedUpdate();
  /// Start of every awake, enabled component on an active object that has not started.
  void RunStart();
  /// Update of every started, enabled component on an active object, in creation order.
  void RunUpdate();
  /// Resumes due sequences and fires due delayed calls.
  void RunSequences() { sequences_.RunDue(); }
  /// LateUpdate of every started, enabled component on an active object, in creation order.
  void RunLateUpdate();
  /// Removes what was destroyed during the frame; its Refs read null afterwards.
  void FlushDestroyed();

  /// Moves the root `object` and its subtree, with their sequences, into `target` (kept across a load).
  void MoveRootTo(GameObject& object, Scene& target);

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  void Register(Component& component);
  void Reparent(GameObject& object, GameObject* oldParent, GameObject* newParent);
  void ApplyActiveState(GameObject& root);
  void Wake(Component& component);
  void DisableForRemoval(GameObject& root);
  static std::vector<Component*> ComponentsOf(const GameObject& o);
  void Unlink(Component& component);
  void Free(GameObject& object);
  template <class Bit>
  void RunCallback(uint8_t bit, Bit call);
  GameObject* FindIn(std::string_view nameOrPath, bool includeInactive) const;

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> components_;    // creation order; null where destroyed
  std::vector<Component*> pendingWake_;   // added but not yet awoken
  std::vector<Component*> pendingStart_;  // awoken but not yet started
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> destroyComponentQueue_;
  SequenceRunner sequences_;
  int buildDepth_ = 0;
  bool unloading_ = false;
};

}  // namespace ss
