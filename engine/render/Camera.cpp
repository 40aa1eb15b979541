#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace ss {
namespace {
glm::ivec2 ScreenSize() {
  const Vec2 s = Input::screenSize();
  return {static_cast<int>(s.x), static_cast<int>(s.y)};
}
}  // namespace

CameraView Camera::view() const {
  CameraView v;
  v.position = transform().position();
  v.rotation = transform().rotation();
  v.orthographic = orthographic;
  v.fieldOfView = fieldOfView;
  v.orthographicSize = orthographicSize;
  v.nearClip = nearClip;
  v.farClip = farClip;
  return v;
}

ViewRay Camera::ScreenPointToRay(Vec2 screen) const {
  const glm::ivec2 size = ScreenSize();
  return ss::ScreenPointToRay(view(), {screen.x, static_cast<float>(size.y) - screen.y}, size);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const glm::ivec2 size = ScreenSize();
  const Vec3 p = ss::WorldToScreenPoint(view(), world, size);
  return {p.x, static_cast<float>(size.y) - p.y, p.z};
}

Camera* Camera::Main() {
  Scene* scene = SceneManager::ActiveOrNull();
  if (!scene) return nullptr;
  for (Camera* c : scene->FindObjectsOfType<Camera>())
    if (c->enabled()) return c;
  return nullptr;
}

}  // namespace ss
