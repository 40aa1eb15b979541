/*
 * Checks the animator on a small tree of joints. The tests set parameters, step the scene, and
 * then read the state it chose or how far a leg has turned; one reads parameters back without
 * stepping.
 */
#include "engine/anim/Animator.h"

#include "tests/engine/core/CoreFixture.h"

namespace ss::test {
namespace {

class AnimatorComponent : public CoreFixture {
 protected:
  // A body with the joints the animator looks for.
  Animator& MakeFigure() {
    // The names and nesting matter, since the leg is later looked up as Body/Hips/LegL. The joints
    // are all in place before the animator is added.
    GameObject& body = scene().CreateObject("Body");
    GameObject& hips = scene().CreateObject("Hips", &body);
    hips.transform().SetLocalPosition({0, 1, 0});
    scene().CreateObject("LegL", &hips);
    scene().CreateObject("LegR", &hips);
    GameObject& torso = scene().CreateObject("Torso", &hips);
    scene().CreateObject("ArmL", &torso);
    scene().CreateObject("ArmR", &torso);
    scene().CreateObject("Head", &torso);
    return body.AddComponent<Animator>();
  }
};

TEST_F(AnimatorComponent, StateFollowsTheBoolParameters) {
  Animator& a = MakeFigure();
  Step();
  EXPECT_EQ(a.state(), FigureState::Idle);
  a.SetBool("walk", true);
  Step();
  EXPECT_EQ(a.state(), FigureState::Walk);
  a.SetBool("walk", false);
  a.SetBool("die", true);
  Step();
  EXPECT_EQ(a.state(), FigureState::Die);
}

TEST_F(AnimatorComponent, WalkingSwingsTheLegJointsAndIdleDoesNot) {
  Animator& a = MakeFigure();
  GameObject* leg = scene().Find("Body/Hips/LegL");
  ASSERT_NE(leg, nullptr);
  Step(30);
  // Quat(1, 0, 0, 0) is no rotation, so the angle measures how far the leg has turned from rest.
  const float idleSwing = Angle(leg->transform().localRotation(), Quat(1, 0, 0, 0));
  a.SetBool("walk", true);
  float maxSwing = 0;
  for (int i = 0; i < 50; ++i) {
    Step();
    // Keeps the largest angle, because a swinging leg passes through rest and a single sample
    // could land there.
    maxSwing = std::max(maxSwing, Angle(leg->transform().localRotation(), Quat(1, 0, 0, 0)));
  }
  EXPECT_LT(idleSwing, 2.f);
  EXPECT_GT(maxSwing, 10.f);
}

TEST_F(AnimatorComponent, ParametersReadBackAndUnknownNamesReadAsDefaults) {
  Animator& a = MakeFigure();
  a.SetFloat("speed", 0.12f);
  a.SetBool("run", true);
  EXPECT_FLOAT_EQ(a.GetFloat("speed"), 0.12f);
  EXPECT_TRUE(a.GetBool("run"));
  EXPECT_FALSE(a.GetBool("shoot"));
  EXPECT_EQ(a.GetFloat("missing"), 0.f);
}

}  // namespace
}  // namespace ss::test
