#include "game/guards/Controller.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace ss {
namespace {

// The point along `ray` whose depth along the camera's forward axis is `depth`.
Vec3 PointAtDepth(const Camera& camera, const ViewRay& ray, float depth) {
  const Vec3 eye = camera.transform().position(), forward = camera.transform().forward();
  const float along = glm::dot(ray.direction, forward);
  if (std::abs(along) < 1e-6f) return ray.origin;
  return ray.origin + ray.direction * ((depth - glm::dot(ray.origin - eye, forward)) / along);
}

}  // namespace

void Controller::Start() { viewCamera = Ref<Camera>(Camera::Main()); }

void Controller::Update() {
  if (viewCamera) {
    const Vec3 eye = viewCamera->transform().position();
    const ViewRay ray = viewCamera->ScreenPointToRay(Input::pointerPosition());
    Vec3 look = PointAtDepth(*viewCamera, ray, eye.y);
    look.y = transform().position().y;
    const Vec3 to = look - transform().position();
    if (glm::dot(to, to) > 1e-8f) transform().SetRotation(LookRotation(to));
  }
  // This platform has no keyboard axes: "Horizontal" and "Vertical" read 0, so the mover only turns.
  const float horizontal = 0.f, vertical = 0.f;
  velocity = Normalized(Vec3(horizontal, 0.f, vertical)) * moveSpeed;
}

// No physics bodies in this engine: the transform itself is moved at every fixed step.
void Controller::FixedUpdate() { transform().Translate(velocity * Time::fixedDeltaTime()); }

}  // namespace ss
