#include "game/flow/CameraController.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/level/LevelGenerator.h"

namespace ss {

namespace {

// A narrow arena can give lo > hi; the lower bound then wins below it and the upper one above.
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

void CameraController::Start() {
  camera_transform = Ref<GameObject>(gameObject().scene().Find("MainCamera"));
  if (gameObject().childCount() > 0) follow_transform = Ref<GameObject>(gameObject().child(0));
  if (!camera_transform || !follow_transform)
    Log::Warn("the camera follow on \"" + gameObject().name() + "\" needs a rig named \"MainCamera\" and a " +
              "first child to follow; the camera stays where it is");
  if (const LevelGenerator* g = LevelGenerator::Instance.get()) {
    min_x = g->boundary_left + kSideMargin;
    max_x = g->boundary_right - kSideMargin;
    max_z = g->boundary_top - kTopMargin;
  }
  min_z = kMinZ;
  target_po1 = target_po2 = FollowedOnFloor();
}

Vec3 CameraController::FollowedOnFloor() const {
  if (!follow_transform) return Vec3(0.f);
  const Vec3 p = follow_transform->transform().position();
  return {p.x, 0.f, p.z};
}

void CameraController::Update() {
  // A fixed world rotation keeps the followed point at a fixed world offset whichever way the player faces.
  transform().SetRotation(Quat(1.f, 0.f, 0.f, 0.f));
  target_po2 = FollowedOnFloor();
  po_diff = target_po2 - target_po1;
  if (camera_transform) camera_transform->transform().Translate(po_diff);
  target_po1 = target_po2;
}

void CameraController::LateUpdate() {
  if (!camera_transform) return;
  Transform& rig = camera_transform->transform();
  const Vec3 p = rig.position();
  rig.SetPosition({Clamp(p.x, min_x, max_x), p.y, Clamp(p.z, min_z, max_z)});
}

}  // namespace ss
