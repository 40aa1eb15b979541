/*
 * Looks after an object's own flags and component list, and hands whatever concerns the rest of
 * the scene to its Scene. Attaching registers the component there, and a new active flag or parent
 * makes the scene work out the subtree again. Static marks feed one counter shared by all objects.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace ss {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  assert(layer >= 0 && layer < 32);
  layer_ = layer < 0 || layer > 31 ? 0 : layer;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_->ApplyActiveState(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  // Owner and list entry are set before Register, which may run Awake at once, and Awake may use
  // gameObject() or GetComponent().
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  scene_->Register(c);
}

void GameObject::OnParentChanged() { scene_->ApplyActiveState(*this); }

void GameObject::SetStatic(bool isStatic) {
  if (static_ != isStatic) ++staticChanges_;
  static_ = isStatic;
}

bool GameObject::isStaticInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent())
    if (o->static_) return true;
  return false;
}

void GameObject::NoteStaticChange() const {
  if (isStaticInHierarchy()) ++staticChanges_;
}

namespace {

// Sibling indices from the root down, the root's own index among the scene's roots first.
std::vector<size_t> TreePath(const GameObject& o) {
  // The second child of the first root gives {0, 1}. Its parent's {0} is a prefix and compares
  // less, so parents come before children.
  std::vector<size_t> path;
  const GameObject* at = &o;
  for (; at->parent(); at = at->parent()) path.push_back(at->transform().GetSiblingIndex());
  const auto& roots = at->scene().roots();
  path.push_back(static_cast<size_t>(std::find(roots.begin(), roots.end(), at) - roots.begin()));
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

bool ComesBeforeInTree(const GameObject& a, const GameObject& b) { return TreePath(a) < TreePath(b); }

}  // namespace ss
