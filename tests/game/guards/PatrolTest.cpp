/*
 * Checks how a guard wanders while no player disturbs it: when it takes a new leg, which point it
 * picks, when it pauses and which way it then turns. Most tests shrink the arena to a single
 * point, step frame by frame and read the controller's own fields after each step. Boundaries have
 * to be set on the generator before the guard's first step, because the guard copies them when it
 * starts. The last fixture runs the same guard on level 1, where another component takes over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/tutorial/AiPlayer_Tutorial.h"
#include "tests/game/guards/GuardWorld.h"

namespace ss::test {
namespace {

// The result lies in (-180, 180], so it is the short way round: headings of 350 and then 10 differ
// by -340, which the second loop brings to 20.
float SignedTurn(const Quat& from, const Quat& to) {
  float d = HeadingOf(to * kForward) - HeadingOf(from * kForward);
  while (d > 180.f) d -= 360.f;
  while (d <= -180.f) d += 360.f;
  return d;
}

// The arena shrinks to the guard's own spot, so every leg ends at once and draws its pause in the
// frame it starts: one leg per frame.
class GuardPatrol : public GuardWorld {
 protected:
  AiPlayerController& StandingGuard(float heading = 0.f) {
    generator->boundary_left = generator->boundary_right = 0.f;
    generator->boundary_down = generator->boundary_top = 0.f;
    BuildNav();  // walls added afterwards stand close to the guard without moving it off the mesh
    return Guard({0.f, 0.f, 0.f}, heading);
  }
  // Steps until a turning pause starts (at most `frames`); returns its signed turn in degrees, or NaN.
  float NextPauseTurn(AiPlayerController& g, int frames) {
    // The guard may already be pausing after the first step, so the caller must let one pause end
    // before it asks for the next.
    for (int i = 0; i < frames; ++i) {
      Step();
      if (g._rotating) return SignedTurn(g.transform().rotation(), g.newRotation);
    }
    // No number could stand for "no pause", since 0 would be a possible turn; callers test the
    // result with isnan.
    return NAN;
  }
};

TEST_F(GuardPatrol, BeforePlayOpensTheGuardStandsStillWhileItsSensorsAlreadyReport) {
  controller->_gameStart = false;
  AiPlayerController& g = StandingGuard();
  // Widened before the first step, so the guard copies an arena with room to walk and its first
  // leg is still running when the sequences are counted.
  generator->boundary_right = generator->boundary_top = 10.f;
  Wall({0.f, 1.f, 1.1f}, {4.f, 2.f, 0.2f});
  Step(30);
  EXPECT_LT(Distance(g.transform().position(), Vec3(0.f)), 1e-4f);
  // The request for a leg is kept, not used up, while play is closed; one step after play opens
  // consumes it and starts a single sequence.
  EXPECT_TRUE(g._getNewPath);
  EXPECT_TRUE(g._rightDetect);
  EXPECT_TRUE(g._leftDetect);
  EXPECT_EQ(g.RunningSequences("GetNewPath"), 0);
  controller->_gameStart = true;
  Step();
  EXPECT_EQ(g.RunningSequences("GetNewPath"), 1);
  EXPECT_FALSE(g._getNewPath);
  EXPECT_EQ(Animation(g), "walk");
}

// A leg ends in each of these frames, so about 300 chances to pause go by without one.
TEST_F(GuardPatrol, WithoutASensorReportingAGuardNeverPauses) {
  AiPlayerController& g = StandingGuard();
  for (int i = 0; i < 300; ++i) {
    Step();
    ASSERT_FALSE(g._rotating) << "frame " << i;
    ASSERT_EQ(Animation(g), "walk");
  }
  EXPECT_FALSE(g._rightDetect);
  EXPECT_FALSE(g._leftDetect);
}

// The ranges include both ends. A wall on the right gives a left turn and a wall on the left a
// right turn; when both sensors report, the turn is the one for a right-hand wall.
struct SensorCase {
  const char* name;
  Vec3 wallCenter, wallSize;
  bool right, left;
  int minTurn, maxTurn;  // degrees, positive clockwise
};

class GuardPauseTurn : public GuardPatrol, public ::testing::WithParamInterface<SensorCase> {};

TEST_P(GuardPauseTurn, ALegEndingInAPauseTurnsAwayFromTheReportedWall) {
  const SensorCase& c = GetParam();
  AiPlayerController& g = StandingGuard();
  Wall(c.wallCenter, c.wallSize);
  for (int pause = 0; pause < 3; ++pause) {
    const float turn = NextPauseTurn(g, 400);
    ASSERT_FALSE(std::isnan(turn)) << "no pause in 400 legs";
    EXPECT_EQ(g._rightDetect, c.right);
    EXPECT_EQ(g._leftDetect, c.left);
    // Rounded to whole degrees, so that float error from the rotation, say 39.9999 for 40, does
    // not push a turn at the edge out of its range.
    EXPECT_GE(std::lround(turn), c.minTurn);
    EXPECT_LE(std::lround(turn), c.maxTurn);
    EXPECT_EQ(Animation(g), "idle");
    EXPECT_TRUE(Agent(g).isStopped());
    // The pause closes half the frame time's fraction of the gap each frame and ends within 5 degrees.
    for (int i = 0; i < 1000 && g._rotating; ++i) Step();
    ASSERT_FALSE(g._rotating);
    EXPECT_LT(Angle(g.transform().rotation(), g.newRotation), 5.f);
    EXPECT_FALSE(Agent(g).isStopped());
    // Face the wall again for the next pause.
    g.transform().SetRotation(Euler(0.f, 0.f, 0.f));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sensors, GuardPauseTurn,
    ::testing::Values(SensorCase{"Right", {0.75f, 1.f, 1.f}, {0.2f, 2.f, 2.f}, true, false, -80, -41},
                      SensorCase{"Left", {-0.75f, 1.f, 1.f}, {0.2f, 2.f, 2.f}, false, true, 40, 79},
                      SensorCase{"Both", {0.f, 1.f, 1.1f}, {4.f, 2.f, 0.2f}, true, true, -80, -41}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuardPatrol, AGuardFacingAlongXTakesItsOwnPositionAsThePointAhead) {
  controller->_gameStart = false;
  AiPlayerController& g = StandingGuard(90.f);
  generator->boundary_left = -10.f;
  generator->boundary_right = 10.f;
  generator->boundary_down = -10.f;
  generator->boundary_top = 10.f;
  // Play is still closed here, so this step starts the guard without using up a leg; the flag set
  // below then decides the very first one.
  Step();  // the guard starts and copies the arena
  const Vec3 p = g.transform().position();
  g._getforwardPath = true;
  controller->_gameStart = true;
  Step();
  EXPECT_NEAR(g.newPostion.x, p.x, 1e-4f);
  EXPECT_NEAR(g.newPostion.z, p.z, 1e-4f);
  EXPECT_FALSE(g._getforwardPath);
  // Reached at once: the next legs take random points of the arena.
  Step();
  EXPECT_GT(Distance(g.newPostion, p), 1e-3f);
}

TEST_F(GuardPatrol, AGuardFacingAlongZTakesAPointInTheBoxAheadOfIt) {
  controller->_gameStart = false;
  AiPlayerController& g = StandingGuard(0.f);
  Step();
  const Vec3 p = g.transform().position();
  // The point is random, hence 20 draws. Each round puts the guard back, renews both requests and
  // opens play for exactly one frame. The copied arena has no size here, so the box ahead is not
  // cut off at the boundaries.
  for (int i = 0; i < 20; ++i) {
    g._getforwardPath = true;
    g._getNewPath = true;
    g.transform().SetPosition(p);
    controller->_gameStart = true;
    Step();
    controller->_gameStart = false;
    EXPECT_GE(g.newPostion.x, p.x - 5.f);
    EXPECT_LE(g.newPostion.x, p.x + 5.f);
    EXPECT_GE(g.newPostion.z, p.z + 2.f);
    EXPECT_LE(g.newPostion.z, p.z + 7.f);
  }
}

TEST_F(GuardPatrol, EveryEnableRequestsANewLeg) {
  AiPlayerController& g = Guard({0.f, 0.f, 0.f});
  Step(5);
  ASSERT_FALSE(g._getNewPath);
  ASSERT_EQ(g.RunningSequences("GetNewPath"), 1);
  g.gameObject().SetActive(false);
  EXPECT_EQ(g.RunningSequences("GetNewPath"), 0);
  // No step follows, so the request must come from enabling itself. Switching off ended the
  // running sequence with the flag already cleared, and without a new request nothing would start
  // the next leg.
  g.gameObject().SetActive(true);
  EXPECT_TRUE(g._getNewPath);
}

TEST_F(GuardPatrol, AtStartTheGuardCopiesTheLevelTuningAndTheArena) {
  AiPlayerController& g = Guard({0.f, 0.f, 0.f});
  Step();
  const AiPlayer_Upgration& t = *AiPlayer_Upgration::Instance;
  // This speed is only stored in the controller at the start; the agent still moves at its own
  // 1.5, as the last check shows.
  EXPECT_FLOAT_EQ(g.Speed, 5.6f);
  EXPECT_EQ(g.Angular_Speed, t.Angular_Speed);
  EXPECT_EQ(g.Acceleration, t.Acceleration);
  EXPECT_EQ(g.Range_When_AiDie, 30);
  EXPECT_EQ(g.Range_When_FireBullet, 30);
  EXPECT_FLOAT_EQ(g.TimetoFollow, t.TimetoFollow);
  EXPECT_FLOAT_EQ(g.TimetoNormal, t.TimetoNormal);
  EXPECT_EQ(g.boundary_left, -15.f);
  EXPECT_EQ(g.boundary_top, 15.f);
  // The patrol settings of the template are not touched.
  EXPECT_FLOAT_EQ(Agent(g).speed(), 1.5f);
}

class TutorialGuard : public GuardWorld {
 protected:
  int level() const override { return 1; }
};

TEST_F(TutorialGuard, OnATutorialLevelTheControllerHandsOverAndWatchesNothing) {
  AiPlayerController& g = Guard({0.f, 0.f, 0.f});
  Step();
  EXPECT_FALSE(g.enabled());
  EXPECT_TRUE(g.gameObject().GetComponent<AiPlayer_Tutorial>()->enabled());
  // Placed three units straight ahead of the guard after the handover, so a controller that was
  // still watching would have something to notice.
  Player({0.f, 0.f, 3.f});
  Step(3);
  EXPECT_EQ(g.RunningSequences("Check_For_Firing"), 0);
  EXPECT_FALSE(g._playerEnter);
  EXPECT_FALSE(g._isFiring);
}

}  // namespace
}  // namespace ss::test
