#pragma once
#include <memory>

namespace ss {

class Object;

namespace detail {
/// The shared cell a weak reference reads; the object clears it when it is destroyed.
struct Anchor {
  Object* target = nullptr;
};
}  // namespace detail

/// Base of everything a weak reference can name: scene objects and components.
class Object {
 public:
  /// Creates the object with its own anchor.
  Object() : anchor_(std::make_shared<detail::Anchor>(detail::Anchor{this})) {}
  /// Clears the anchor so that every Ref to this object reads null from now on.
  virtual ~Object() { anchor_->target = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  /// The anchor Refs share; engine use only.
  const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }

 private:
  std::shared_ptr<detail::Anchor> anchor_;
};

/// A weak reference to a scene object or component, to be held across frames: it reads null once the
/// object is destroyed (at the end of the frame in which Destroy was called).
template <class T>
class Ref {
 public:
  /// A null reference.
  Ref() = default;
  /// A null reference.
  Ref(std::nullptr_t) {}
  /// A reference to `object` (null for a null pointer).
  Ref(T* object) : anchor_(object ? object->anchor() : nullptr) {}
  /// A reference to `object`.
  Ref(T& object) : anchor_(object.anchor()) {}
  /// Converts from a reference to a derived type.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  /// The object, or null once it is destroyed.
  T* get() const { return anchor_ && anchor_->target ? static_cast<T*>(anchor_->target) : nullptr; }
  /// The object, or null once it is destroyed: test the Ref first.
  T* operator->() const { return get(); }
  /// The object; the caller must know it is alive.
  T& operator*() const { return *get(); }
  /// Whether the object is alive.
  explicit operator bool() const { return get() != nullptr; }
  /// Whether both name the same live object, or both are null.
  bool operator==(const Ref& other) const { return get() == other.get(); }
  /// Whether this names `object` (a null pointer matches a null or dead reference).
  bool operator==(const T* object) const { return get() == object; }

 private:
  std::shared_ptr<detail::Anchor> anchor_;
};

}  // namespace ss
