/*
 * Converts between screen and world points, tests boxes for visibility and picks the main camera.
 * OnEnable, OnDisable and the destructor maintain one static list of cameras, which Main searches.
 * The conversions and the box test take a fresh snapshot from view() on each call, so they follow
 * the current transform.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace ss {
namespace {
// Enabled cameras on active objects, of every scene.
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}

glm::ivec2 ScreenSize() {
  const Vec2 s = Input::screenSize();
  return {static_cast<int>(s.x), static_cast<int>(s.y)};
}

bool& FramesDrawn() {
  static bool drawn = false;
  return drawn;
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
  // Flips y, as the free function counts it from the opposite edge: on a screen 600 high, 100
  // becomes 500.
  return ss::ScreenPointToRay(view(), {screen.x, static_cast<float>(size.y) - screen.y}, size);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const glm::ivec2 size = ScreenSize();
  const Vec3 p = ss::WorldToScreenPoint(view(), world, size);
  return {p.x, static_cast<float>(size.y) - p.y, p.z};
}

bool Camera::SeesBox(const Vec3& lo, const Vec3& hi) const {
  const glm::ivec2 size = ScreenSize();
  // Clamping to 1 avoids a division by zero: a 0 x 0 screen gives aspect 1.
  const float aspect = static_cast<float>(std::max(size.x, 1)) / static_cast<float>(std::max(size.y, 1));
  const CameraView v = view();
  const Mat4 clip = ProjectionMatrix(v, aspect) * ViewMatrix(v);
  // Clip space bounds every side by a plane through -w <= x, y, z <= w; a box out of view lies wholly
  // beyond one of them. Linear in the corner, so corners behind the eye need no special case.
  bool inside[6] = {};
  for (int corner = 0; corner < 8; ++corner) {
    // The bits of `corner` pick the sides: 5 (binary 101) takes hi.x, lo.y, hi.z.
    const Vec3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
    const Vec4 c = clip * Vec4(p, 1.f);
    for (int axis = 0; axis < 3; ++axis) {
      inside[2 * axis] |= c[axis] >= -c.w;
      inside[2 * axis + 1] |= c[axis] <= c.w;
    }
  }
  // False is certain, but a box outside near a frustum edge can still pass when no single plane
  // has all eight corners beyond it.
  return std::all_of(std::begin(inside), std::end(inside), [](bool b) { return b; });
}

bool Camera::framesDrawn() { return FramesDrawn(); }

void Camera::SetFramesDrawn(bool drawn) { FramesDrawn() = drawn; }

// Leaves no dangling pointer for Main; erasing an absent camera does nothing.
Camera::~Camera() { std::erase(Enabled(), this); }

void Camera::OnEnable() {
  if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

Camera* Camera::Main() {
  Scene* scene = SceneManager::ActiveOrNull();
  if (!scene) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : Enabled()) {
    const GameObject& o = c->gameObject();
    if (&o.scene() != scene || !o.activeInHierarchy() || !c->targetTexture.empty()) continue;
    // Tree order decides, because list order only reflects when cameras were enabled.
    if (!first || ComesBeforeInTree(o, first->gameObject())) first = c;
  }
  return first;
}

}  // namespace ss
