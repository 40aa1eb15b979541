/*
 * Creates an object tree from a Template: makes the root, lets the template's builder fill it,
 * then places it.
 */
#include "engine/core/Template.h"

#include "engine/core/Scene.h"

namespace ss {

GameObject& Instantiate(Scene& scene, const Template& t, const Vec3& position, const Quat& rotation,
                        GameObject* parent) {
  scene.BeginBuild();
  GameObject& root = scene.CreateObject(t.name + "(Clone)");
  root.transform().SetLocalScale(t.scale);
  if (t.build) t.build(root);
  // Placed after the builder, so the given pose wins over one set there, and before parenting,
  // which keeps world values.
  root.transform().SetPositionAndRotation(position, rotation);
  if (parent) root.transform().SetParent(&parent->transform(), true);
  scene.EndBuild();
  return root;
}

GameObject& Instantiate(Scene& scene, const Template& t) {
  return Instantiate(scene, t, t.position, t.rotation);
}

}  // namespace ss
