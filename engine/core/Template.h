#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace ss {

class GameObject;
class Scene;

/// A named factory for an object tree, with a root transform of its own (read, for example, to know
/// at which height its copies stand).
struct Template {
  /// The template's name; a copy is named after it with "(Clone)" appended.
  std::string name;
  /// The root's own position.
  Vec3 position{0.f};
  /// The root's own rotation.
  Quat rotation{1.f, 0.f, 0.f, 0.f};
  /// The root's own scale.
  Vec3 scale{1.f};
  /// Fills a fresh root: its tag, layer, components and children, and wires their references.
  std::function<void(GameObject& root)> build;
};

/// Builds a copy of `t` at world `position` and `rotation` (under `parent` when given, keeping those
/// world values); its components wake once the whole tree is built.
GameObject& Instantiate(Scene& scene, const Template& t, const Vec3& position, const Quat& rotation,
                        GameObject* parent = nullptr);
/// Builds a copy of `t` at the template's own position and rotation.
GameObject& Instantiate(Scene& scene, const Template& t);

}  // namespace ss
