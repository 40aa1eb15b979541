/*
 * Poses a figure's joints from a FigureAnimator. Awake looks the joints up by name and records
 * their rest transforms; LateUpdate advances the animator and sets each joint relative to its
 * rest, so offsets do not build up over frames. Joints that were not found are skipped.
 */
#include "engine/anim/Animator.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace ss {
namespace {

// Must follow the FigureJoint order, because one index picks both the name and the pose rotation.
constexpr std::array<std::string_view, kFigureJointCount> kJointNames = {"Hips", "Torso", "Head", "ArmL",
                                                                         "ArmR", "LegL",  "LegR"};

GameObject* FindDescendant(GameObject& root, std::string_view name) {
  for (Transform* child : root.transform().children()) {
    GameObject& c = child->gameObject();
    // The search is depth first, so the first match in a child's subtree wins over later siblings.
    if (c.name() == name) return &c;
    if (GameObject* deeper = FindDescendant(c, name)) return deeper;
  }
  return nullptr;
}

}  // namespace

void Animator::Awake() {
  restPosition_ = transform().localPosition();
  restRotation_ = transform().localRotation();
  for (int i = 0; i < kFigureJointCount; ++i) {
    GameObject* j = FindDescendant(gameObject(), kJointNames[i]);
    if (!j) continue;
    joints_[i] = {Ref<GameObject>(j), j->transform().localRotation(), j->transform().localPosition()};
  }
}

void Animator::LateUpdate() {
  figure_.Update(Time::deltaTime(), parameters_);
  const FigurePoseData& pose = figure_.Pose();
  for (int i = 0; i < kFigureJointCount; ++i) {
    GameObject* j = joints_[i].object.get();
    if (!j) continue;
    j->transform().SetLocalRotation(joints_[i].rest * pose.rotations[i]);
    if (static_cast<FigureJoint>(i) == FigureJoint::Hips)
      j->transform().SetLocalPosition(joints_[i].restPosition + Vec3(0.f, pose.hipsOffsetY, 0.f));
  }
  transform().SetLocalPosition(restPosition_ + Vec3(0.f, pose.rootOffsetY, 0.f));
  transform().SetLocalRotation(restRotation_ * AngleAxis(pose.rootPitch, kRight));
}

}  // namespace ss
