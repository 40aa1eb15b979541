/*
 * Pins down the conventions of the rotation helpers: angles in degrees, y up, yaw and headings
 * clockwise from +z towards +x. Results are compared as rotated vectors or as the angle between
 * two rotations, with tolerances for float rounding.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

namespace ss {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerYawNinetyTurnsForwardToRight) {
  ExpectNear(Euler(0, 90, 0) * kForward, kRight);
  ExpectNear(Euler(0, 90, 0) * kRight, Vec3(0, 0, -1));
}

TEST(Math, EulerPositiveXTiltsForwardDown) { ExpectNear(Euler(90, 0, 0) * kForward, Vec3(0, -1, 0)); }

// A quaternion product applies its rightmost factor first, so the manual version turns 50 about z,
// then 30 about x, then 40 about y.
TEST(Math, EulerAppliesZThenXThenY) {
  const Quat q = Euler(30, 40, 50);
  const Quat manual = AngleAxis(40, kUp) * AngleAxis(30, kRight) * AngleAxis(50, kForward);
  EXPECT_LT(Angle(q, manual), 1e-3f);
}

// Compares rotations rather than angle triples, because different triples can describe the same
// rotation.
TEST(Math, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {0, 137, 0}, {20, 300, 0}, {10, 20, 30}, {350, 5, 270}};
  for (const Vec3& e : cases) {
    const Quat back = Euler(EulerAngles(Euler(e)));
    EXPECT_LT(Angle(back, Euler(e)), 1e-2f) << e.x << " " << e.y << " " << e.z;
  }
  // The yaw must come back as 250, not as the equivalent -110.
  EXPECT_NEAR(EulerAngles(Euler(0, 250, 0)).y, 250.f, 1e-3f);
}

TEST(Math, HeadingsRunClockwiseFromForward) {
  EXPECT_NEAR(HeadingOf(kForward), 0.f, 1e-4f);
  EXPECT_NEAR(HeadingOf(kRight), 90.f, 1e-4f);
  EXPECT_NEAR(HeadingOf(Vec3(-1, 0, 0)), 270.f, 1e-4f);
  ExpectNear(DirectionOfHeading(90), kRight);
}

TEST(Math, LookRotationFacesTheGivenDirection) {
  ExpectNear(LookRotation(Vec3(3, 0, 0)) * kForward, kRight);
  // Straight down is parallel to the up axis, so up gives no sideways direction here, yet forward
  // must still land on the target.
  ExpectNear(LookRotation(Vec3(0, -1, 0)) * kForward, Vec3(0, -1, 0));
}

TEST(Math, RotateTowardsStepsByAtMostTheGivenAngle) {
  const Quat from = Euler(0, 0, 0), to = Euler(0, 90, 0);
  EXPECT_NEAR(Angle(RotateTowards(from, to, 10), from), 10.f, 1e-2f);
  // A step of 100 exceeds the 90 degrees that remain, so the result ends on the target instead of
  // passing it.
  EXPECT_LT(Angle(RotateTowards(from, to, 100), to), 1e-3f);
}

}  // namespace
}  // namespace ss
