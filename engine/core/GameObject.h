#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace ss {

class Scene;

/// A scene object: name, tag, layer, active flag, a transform with ordered children, and components.
/// Created and destroyed through its Scene; hold it across frames only as Ref<GameObject>.
class GameObject : public Object {
 public:
  /// Scene use only: a new root object named `name`.
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  /// The object's name.
  const std::string& name() const { return name_; }
  /// Renames the object.
  void SetName(std::string name) { name_ = std::move(name); }
  /// The object's tag ("" when untagged).
  const std::string& tag() const { return tag_; }
  /// Sets the tag.
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  /// Whether the tag is exactly `tag`.
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// The layer, 0..31.
  int layer() const { return layer_; }
  /// Sets the layer [limit: 0..31].
  void SetLayer(int layer);

  /// The object's own active flag.
  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every ancestor active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activates or deactivates the object; components below get Awake/OnEnable or OnDisable, and
  /// deactivation ends their sequences.
  void SetActive(bool active);

  /// The transform.
  Transform& transform() { return transform_; }
  /// The transform.
  const Transform& transform() const { return transform_; }
  /// The scene that owns the object.
  Scene& scene() const { return *scene_; }
  /// Whether Destroy was called on it or an ancestor (it goes at the end of the frame).
  bool destroyed() const { return destroyed_; }
  /// Whether run reports list this object even without a tag (panels, cameras, the player...).
  bool reported() const { return reported_; }
  /// Lists the object in run reports.
  void SetReported(bool reported) { reported_ = reported; }
  /// Whether the object was marked as never moving.
  bool isStatic() const { return static_; }
  /// Marks the object and everything under it as never moving, so that the renderer may keep the
  /// shadows they cast from frame to frame.
  void SetStatic(bool isStatic);
  /// Whether it or an object above it was marked as never moving.
  bool isStaticInHierarchy() const;
  /// Grows whenever an object is marked static or unmarked, or a static object or one under it is moved,
  /// reparented or has a drawn part switched on or off: caches of static things compare it.
  static uint64_t staticChanges() { return staticChanges_; }
  /// Counts a change to this object when it is static or under a static one.
  void NoteStaticChange() const;

  /// Adds a component built from `args`; during a scene build it wakes when the build ends,
  /// otherwise at once if the object is active.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& c = *owned;
    Attach(std::move(owned));
    return c;
  }
  /// The first component of type T (or derived), or null.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  /// Every component of type T (or derived), in order.
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// The first component of type T on this object or a descendant (depth first), or null; inactive
  /// descendants are searched only when `includeInactive` is true.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  /// All components, in the order they were added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Direct child `index` as an object [limit: < childCount()].
  GameObject& child(size_t index) const { return transform_.GetChild(index).gameObject(); }
  /// Number of direct children.
  size_t childCount() const { return transform_.childCount(); }
  /// The parent object, or null.
  GameObject* parent() const { return transform_.parent() ? &transform_.parent()->gameObject() : nullptr; }

 private:
  friend class Scene;
  friend class Transform;
  void Attach(std::unique_ptr<Component> component);
  void OnParentChanged();
  void RefreshActiveInHierarchy();

  Scene* scene_;
  std::string name_;
  std::string tag_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool reported_ = false;
  bool static_ = false;
  static inline uint64_t staticChanges_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

/// Whether `a` comes before `b` in the depth-first order of their scene (roots in order, each before its
/// children); an object never comes before itself.
bool ComesBeforeInTree(const GameObject& a, const GameObject& b);

}  // namespace ss
