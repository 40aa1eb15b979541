/*
 * Steps a FigureAnimator at a fixed 50 fps and judges the poses it shows by simple geometry: how
 * far a limb points forward, or the angle between two rotations. The fixture keeps one animator
 * and one parameter set, so consecutive runs continue the same motion; tests therefore usually run
 * past the blend first and measure afterwards. Parameters choose the state, Update advances stride
 * and blend, and Pose gives the result that the callbacks inspect.
 */
#include "engine/anim/FigureAnimator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace ss {
namespace {

constexpr float kStep = 0.02f;  // 50 fps
// The scalar part comes first, so this is no rotation at all: the rest pose from which joint
// angles are measured.
const Quat kIdentity(1.f, 0.f, 0.f, 0.f);

/// How far forward (+z) the end of a limb hanging from `joint` points, in [-1, 1].
float Reach(const FigurePoseData& pose, FigureJoint joint) { return (pose[joint] * Vec3(0.f, -1.f, 0.f)).z; }

struct Fixture {
  FigureAnimator animator;
  AnimParameters parameters;

  /// Steps `seconds` at 50 fps, calling `each` with the pose after every step.
  template <typename F>
  void Run(float seconds, F each) {
    // Rounds instead of truncating, because a quotient such as 0.3f / 0.02f may fall just below
    // the whole number and would then lose a step.
    const int frames = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < frames; ++i) {
      animator.Update(kStep, parameters);
      each(animator.Pose());
    }
  }
  void Run(float seconds) {
    Run(seconds, [](const FigurePoseData&) {});
  }
};

struct Swing {
  // The limits start at the opposite ends of Reach's range, so the first sample replaces both.
  float legMin = 1.f, legMax = -1.f;
  int legCrossings = 0;
};

Swing MeasureLegSwing(Fixture& f, float seconds) {
  Swing s;
  // Seeded from the pose already shown, so a crossing in the very first step is counted too.
  float previous = Reach(f.animator.Pose(), FigureJoint::LegL);
  f.Run(seconds, [&](const FigurePoseData& pose) {
    const float reach = Reach(pose, FigureJoint::LegL);
    s.legMin = std::min(s.legMin, reach);
    s.legMax = std::max(s.legMax, reach);
    // A reach of exactly 0 counts as not forward, so going from + through 0 to - adds one crossing
    // and not two.
    if ((reach > 0.f) != (previous > 0.f)) ++s.legCrossings;
    previous = reach;
  });
  return s;
}

// Die beats shoot, and shoot beats walk and run. Speed decides when no bool is set: 0.01 still
// idles, 1 walks and 2.5 runs. In the last row the walk bool holds the figure to a walk even at
// speed 6.
TEST(FigureAnimator, StateFollowsTheBoolsInPriorityOrderThenTheSpeed) {
  const struct {
    bool walk, run, shoot, die;
    float speed;
    FigureState expected;
  } cases[] = {
      {false, false, false, false, 0.f, FigureState::Idle},
      {true, false, false, false, 0.f, FigureState::Walk},
      {false, true, false, false, 0.f, FigureState::Run},
      {true, true, true, false, 0.f, FigureState::Shoot},
      {true, true, true, true, 5.f, FigureState::Die},
      {false, false, false, false, 1.f, FigureState::Walk},
      {false, false, false, false, 2.5f, FigureState::Run},
      {false, false, false, false, 0.01f, FigureState::Idle},
      {true, false, false, false, 6.f, FigureState::Walk},
  };
  // Never updated: StateFor has to answer from the parameters it is given, without any stepping.
  const FigureAnimator animator;
  for (const auto& c : cases) {
    AnimParameters p;
    p.SetBool("walk", c.walk);
    p.SetBool("run", c.run);
    p.SetBool("shoot", c.shoot);
    p.SetBool("die", c.die);
    p.SetFloat("speed", c.speed);
    EXPECT_EQ(animator.StateFor(p), c.expected) << "expected " << FigureStateName(c.expected);
  }
}

TEST(FigureAnimator, IdleKeepsTheLegsStillButBreathes) {
  Fixture f;
  // Angle is in degrees, from 0 to 180, so these starting values give way to the first sample.
  float torsoMin = 180.f, torsoMax = 0.f;
  f.Run(4.f, [&](const FigurePoseData& pose) {
    EXPECT_LT(Angle(pose[FigureJoint::LegL], kIdentity), 1.f);
    EXPECT_LT(Angle(pose[FigureJoint::LegR], kIdentity), 1.f);
    torsoMin = std::min(torsoMin, Angle(pose[FigureJoint::Torso], kIdentity));
    torsoMax = std::max(torsoMax, Angle(pose[FigureJoint::Torso], kIdentity));
  });
  EXPECT_GT(torsoMax - torsoMin, 0.5f) << "the chest should rise and fall";
  EXPECT_LT(torsoMax, 5.f) << "breathing is gentle";
  EXPECT_EQ(f.animator.State(), FigureState::Idle);
}

TEST(FigureAnimator, WalkingSwingsLegsOppositeAndArmsAgainstThem) {
  Fixture f;
  f.parameters.SetBool("walk", true);
  f.Run(0.5f);  // past the blend
  int checked = 0;
  f.Run(2.f, [&](const FigurePoseData& pose) {
    const float left = Reach(pose, FigureJoint::LegL);
    // The legs mirror each other, so their reaches cancel out at every step of the stride.
    EXPECT_NEAR(Reach(pose, FigureJoint::LegR), -left, 1e-4f);
    // Near the crossing both reaches are close to 0 and the sign of their product means little, so
    // those steps are left out.
    if (std::abs(left) > 0.1f) {
      EXPECT_LT(left * Reach(pose, FigureJoint::ArmL), 0.f) << "left arm swings against the left leg";
      EXPECT_GT(left * Reach(pose, FigureJoint::ArmR), 0.f);
      ++checked;
    }
  });
  // Guards against an empty pass: if the legs barely moved, none of the 100 steps would reach the
  // arm checks.
  EXPECT_GT(checked, 20);
  const Swing swing = MeasureLegSwing(f, 2.f);
  EXPECT_GT(swing.legMax, 0.3f);
  EXPECT_LT(swing.legMin, -0.3f);
}

TEST(FigureAnimator, StrideGrowsInAmplitudeAndCadenceWithSpeed) {
  const float speeds[] = {1.f, 3.f, 5.f};
  // A zero baseline makes the slowest speed prove that it swings forward and crosses at least
  // once.
  Swing previous{0.f, 0.f, 0};
  for (float speed : speeds) {
    // A new animator for each speed, so that neither stride phase nor blend carries over from the
    // previous one.
    Fixture f;
    f.parameters.SetFloat("speed", speed);
    f.Run(0.5f);
    const Swing s = MeasureLegSwing(f, 4.f);
    EXPECT_GT(s.legMax, previous.legMax) << "speed " << speed;
    EXPECT_GT(s.legCrossings, previous.legCrossings) << "speed " << speed;
    previous = s;
  }
}

// The stride phase has to be carried along when the cadence changes. A phase computed as total
// time times the current cadence would jump at the switch. The limit of 0.15 in reach is a leg
// turn of about 9 degrees near the vertical.
TEST(FigureAnimator, ChangingSpeedKeepsTheStrideContinuous) {
  Fixture f;
  f.parameters.SetFloat("speed", 1.f);
  f.Run(1.03f);
  float previous = Reach(f.animator.Pose(), FigureJoint::LegL);
  f.parameters.SetFloat("speed", 1.8f);
  f.Run(0.5f, [&](const FigurePoseData& pose) {
    const float reach = Reach(pose, FigureJoint::LegL);
    EXPECT_LT(std::abs(reach - previous), 0.15f);
    previous = reach;
  });
}

TEST(FigureAnimator, ShootingHoldsBothArmsForwardWithARecoilKick) {
  Fixture f;
  f.parameters.SetBool("shoot", true);
  f.Run(0.3f);
  float reachMin = 1.f, reachMax = -1.f;
  f.Run(1.2f, [&](const FigurePoseData& pose) {
    // A reach above 0.95 keeps the arm within about 18 degrees of straight ahead, kick included.
    EXPECT_GT(Reach(pose, FigureJoint::ArmL), 0.95f);
    EXPECT_GT(Reach(pose, FigureJoint::ArmR), 0.95f);
    // The hand's height shows the kick far better than its reach: lifting a level arm by 5 degrees
    // raises the hand by 0.087 but shortens the reach by only 0.004. The two limits below
    // therefore hold heights.
    const float armUp = (pose[FigureJoint::ArmR] * Vec3(0.f, -1.f, 0.f)).y;
    reachMin = std::min(reachMin, armUp);
    reachMax = std::max(reachMax, armUp);
  });
  // The kick lifts the hands: their height varies by several degrees' worth.
  EXPECT_GT(reachMax - reachMin, std::sin(5.f * kDegToRad));
}

TEST(FigureAnimator, DyingFallsBackwardsOverAboutSixTenthsOfASecondAndStaysDown) {
  Fixture f;
  f.parameters.SetBool("die", true);
  f.Run(0.3f);
  EXPECT_LT(f.animator.Pose().rootPitch, -5.f);
  EXPECT_GT(f.animator.Pose().rootPitch, -80.f) << "still falling halfway";
  f.Run(0.3f);
  // A pitch of -90 degrees about the right axis turns up (0, 1, 0) into (0, 0, -1), so the head
  // ends up behind the feet and the face looks upwards.
  const Vec3 up = AngleAxis(f.animator.Pose().rootPitch, kRight) * kUp;
  EXPECT_NEAR(up.y, 0.f, 1e-3f) << "lying flat";
  EXPECT_LT(up.z, -0.99f) << "on its back";
  // Compared with the default settings rather than a literal, so retuning the lying height does
  // not break the test.
  EXPECT_FLOAT_EQ(f.animator.Pose().rootOffsetY, GaitSettings{}.lyingHeight);
  f.Run(5.f, [](const FigurePoseData& pose) { EXPECT_FLOAT_EQ(pose.rootPitch, -90.f); });
}

TEST(FigureAnimator, RightAfterAChangeThePoseLiesBetweenTheTwoStates) {
  Fixture f;
  f.parameters.SetBool("walk", true);
  f.Run(0.6f);
  // A copy, because the next Update changes the pose the animator shows.
  const FigurePoseData walking = f.animator.Pose();
  f.parameters.SetBool("shoot", true);
  f.animator.Update(kStep, f.parameters);
  ASSERT_TRUE(f.animator.Blending());
  // The target pose comes straight from the gait, one step into shooting, to match the single
  // Update above.
  const FigurePoseData aiming = ProceduralGait().Evaluate(FigureState::Shoot, 0.f, 0.f, kStep);
  const FigurePoseData& shown = f.animator.Pose();
  for (FigureJoint joint : {FigureJoint::ArmL, FigureJoint::ArmR}) {
    const float fromWalk = Angle(walking[joint], shown[joint]);
    const float toAim = Angle(shown[joint], aiming[joint]);
    EXPECT_GT(fromWalk, 1.f);
    EXPECT_GT(toAim, 1.f);
    // The two angles add up to the full angle only if the shown rotation lies on the shortest arc
    // between both poses; a detour would make the sum larger. The checks above rule out a pose
    // that has not left the walk or has already arrived.
    EXPECT_NEAR(fromWalk + toAim, Angle(walking[joint], aiming[joint]), 0.1f)
        << "on the way from one to the other";
  }
  // Seven more steps after the first make 0.16 s, just past the end of the blend.
  f.Run(0.14f);
  EXPECT_FALSE(f.animator.Blending()) << "the blend lasts 0.15 s";
}

TEST(FigureAnimator, PoseNeverJumpsWhenStatesChangeEvenMidBlend) {
  Fixture f;
  const char* sequence[] = {"walk", "shoot", "run", "shoot", "walk", "run", "die"};
  FigurePoseData previous = f.animator.Pose();
  for (const char* state : sequence) {
    // Sets one bool and clears the others. The names are compared by content, and the repeated
    // ones simply get the same value again.
    for (const char* name : sequence) f.parameters.SetBool(name, std::string_view(name) == state);
    // Three steps per state are shorter than the 0.15 s blend, so the next change arrives while
    // the last one is still blending. Blending has to start from the pose on show, or a joint
    // would snap.
    f.Run(0.06f, [&](const FigurePoseData& pose) {
      for (size_t j = 0; j < pose.rotations.size(); ++j) {
        EXPECT_LT(Angle(previous.rotations[j], pose.rotations[j]), 25.f) << "joint " << j << " in " << state;
      }
      previous = pose;
    });
  }
  EXPECT_EQ(f.animator.State(), FigureState::Die);
}

}  // namespace
}  // namespace ss
