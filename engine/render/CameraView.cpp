/*
 * Builds the view and projection matrices and uses them to map pixels to world rays and world
 * points to pixels. Both directions share the same matrices and aspect.
 */
#include "engine/render/CameraView.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace ss {

namespace {

// Both sides count as at least 1, so a 0 x 0 window gives aspect 1 instead of a division by zero.
float Aspect(glm::ivec2 size) { return static_cast<float>(std::max(size.x, 1)) / std::max(size.y, 1); }

}  // namespace

Mat4 ViewMatrix(const CameraView& camera) {
  const Vec3 forward = camera.rotation * kForward;
  const Vec3 up = camera.rotation * kUp;
  return glm::lookAtLH(camera.position, camera.position + forward, up);
}

Mat4 ProjectionMatrix(const CameraView& camera, float aspect) {
  if (camera.orthographic) {
    const float h = camera.orthographicSize, w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, camera.nearClip, camera.farClip);
  }
  return glm::perspectiveLH_NO(camera.fieldOfView * kDegToRad, aspect, camera.nearClip, camera.farClip);
}

ViewRay ScreenPointToRay(const CameraView& camera, Vec2 pixel, glm::ivec2 screenSize) {
  const Mat4 inverse = glm::inverse(ProjectionMatrix(camera, Aspect(screenSize)) * ViewMatrix(camera));
  // Maps pixels to [-1, 1] with y turned upwards: on an 800 x 600 screen, pixel (400, 150) becomes
  // (0, 0.5).
  const Vec2 ndc{pixel.x / std::max(screenSize.x, 1) * 2.f - 1.f,
                 1.f - pixel.y / std::max(screenSize.y, 1) * 2.f};
  const Vec4 nearPoint = inverse * Vec4(ndc, -1.f, 1.f);
  const Vec4 farPoint = inverse * Vec4(ndc, 1.f, 1.f);
  // Dividing by w undoes the perspective. Taking the direction from two unprojected points also
  // suits orthographic cameras, whose rays are parallel.
  const Vec3 a = Vec3(nearPoint) / nearPoint.w, b = Vec3(farPoint) / farPoint.w;
  return {a, Normalized(b - a)};
}

Vec3 WorldToScreenPoint(const CameraView& camera, Vec3 world, glm::ivec2 screenSize) {
  const Vec4 view = ViewMatrix(camera) * Vec4(world, 1.f);
  const Vec4 clip = ProjectionMatrix(camera, Aspect(screenSize)) * view;
  // In perspective, w is 0 for a point level with the camera, hence the fallback. Behind the
  // camera w is negative and x, y come out mirrored, so callers must check that z is positive.
  const Vec2 ndc = Vec2(clip) / (clip.w != 0.f ? clip.w : 1.f);
  return {(ndc.x + 1.f) * 0.5f * screenSize.x, (1.f - ndc.y) * 0.5f * screenSize.y, view.z};
}

}  // namespace ss
