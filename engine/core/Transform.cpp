/*
 * Keeps a tree of nodes whose world values are cached and derived from local ones on demand. Local
 * setters store a value and mark the node and its subtree dirty; world getters go through Update,
 * which refreshes dirty ancestors before the node itself. World setters convert their argument
 * through the parent's world values and end in the local setters. A clean node therefore has only
 * clean ancestors, which is what lets both walks stop early.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace ss {

void Transform::MarkDirty() {
  if (dirty_) return;  // a dirty node's subtree is dirty already
  dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::Update() const {
  if (!dirty_) return;
  Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.f), localScale_);
  if (parent_) {
    // The parent must be current before its caches are read; the recursion ends at the first clean
    // ancestor or at the root.
    parent_->Update();
    world_ = parent_->world_ * local;
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    world_ = local;
    worldRotation_ = glm::normalize(localRotation_);
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  dirty_ = false;  // force the walk so that children are marked too
  MarkDirty();
  owner_.NoteStaticChange();
}

void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  dirty_ = false;
  MarkDirty();
  owner_.NoteStaticChange();
}

void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  dirty_ = false;
  MarkDirty();
  owner_.NoteStaticChange();
}

Vec3 Transform::position() const {
  Update();
  // Column 3 of the matrix holds the translation.
  return Vec3(world_[3]);
}

void Transform::SetPosition(const Vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
  Update();
  return worldRotation_;
}

void Transform::SetRotation(const Quat& q) {
  // Undoes the parent's turn first: under a parent turned 30 degrees about y, a world turn of 90
  // about y is stored as 60.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vec3 Transform::lossyScale() const {
  Update();
  return worldScale_;
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

const Mat4& Transform::localToWorldMatrix() const {
  Update();
  return world_;
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.f)); }

// With a parent at x = 10 and scale 2, unrotated, world x = 14 gives (14 - 10) / 2 = 2. An axis
// with near-zero scale yields 0 instead of dividing.
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  // Undo translation, rotation and scale in turn; avoids inverting the whole matrix.
  const Vec3 s = lossyScale();
  const Vec3 local = glm::inverse(rotation()) * (p - position());
  auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : 0.f; };
  return {safeDiv(local.x, s.x), safeDiv(local.y, s.y), safeDiv(local.z, s.z)};
}

void Transform::DetachChild(Transform* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  // Asking for the current parent changes nothing, not even the order among siblings.
  if (newParent == parent_) return;
  if (owner_.destroyed()) {
    Log::Warn("SetParent: \"" + owner_.name() +
              "\" is destroyed and goes at the end of this frame, so it stays where it is; to keep a child "
              "of an object you destroy, move the child out before destroying its parent");
    return;
  }
  // IsChildOf counts the node itself, so this also refuses making an object its own parent.
  if (newParent && newParent->IsChildOf(*this)) {
    Log::Warn("SetParent: \"" + owner_.name() + "\" cannot become a child of its own descendant \"" +
              newParent->gameObject().name() + "\"; the parent is unchanged");
    return;
  }
  owner_.NoteStaticChange();  // leaving a static parent counts too
  // World values are read while the old parent is still linked; after the relink they would be
  // computed from the new one.
  const Vec3 p = position();
  const Quat q = rotation();
  const Vec3 s = lossyScale();
  owner_.scene().Reparent(owner_, parent_ ? &parent_->gameObject() : nullptr,
                          newParent ? &newParent->gameObject() : nullptr);
  if (parent_) parent_->DetachChild(this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    if (parent_) {
      const Vec3 ps = parent_->lossyScale();
      // World scale 6 under a parent of scale 2 becomes local 3; where the parent's scale is near
      // zero, the world value is kept as the local one.
      auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
      localScale_ = {safeDiv(s.x, ps.x), safeDiv(s.y, ps.y), safeDiv(s.z, ps.z)};
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
      localPosition_ = parent_->InverseTransformPoint(p);
    } else {
      localScale_ = s;
      localRotation_ = q;
      localPosition_ = p;
    }
  }
  // Without `keepWorld` the local values stay, so the world values change with the new parent;
  // either way the caches below are stale.
  dirty_ = false;
  MarkDirty();
  owner_.NoteStaticChange();
  owner_.OnParentChanged();
}

Transform& Transform::GetChild(size_t index) const {
  assert(index < children_.size());
  // `at` still throws on a bad index in builds where the assert is compiled out.
  return *children_.at(index);
}

size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// "Panel/Ring" first matches a child named "Panel", then "Ring" below it. Among equal names the
// first child wins, with no return to try the others; an empty path gives this node.
Transform* Transform::Find(std::string_view path) const {
  const Transform* node = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : node->children_)
      if (c->gameObject().name() == step) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    node = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(node);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

}  // namespace ss
