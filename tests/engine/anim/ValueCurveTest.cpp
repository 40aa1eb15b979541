/*
 * Checks a curve through timed keys that eases between neighbours and holds its end values outside
 * them. The expected numbers follow from the easing 3u^2 - 2u^3, where u is the fraction of the
 * span covered; the other tests check what that shape implies, namely flat slopes at the keys and
 * no overshoot. Keys come from an initializer list or from AddKey, which keeps them in time order.
 */
#include "engine/anim/ValueCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ss {
namespace {

TEST(ValueCurve, EmptyCurveEvaluatesToZero) {
  const ValueCurve curve;
  EXPECT_EQ(curve.Evaluate(-1.f), 0.f);
  EXPECT_EQ(curve.Evaluate(3.f), 0.f);
  EXPECT_EQ(curve.EndTime(), 0.f);
}

TEST(ValueCurve, SingleKeyIsConstant) {
  const ValueCurve curve{{2.f, 7.f}};
  for (float t : {-5.f, 2.f, 2.5f, 100.f}) EXPECT_EQ(curve.Evaluate(t), 7.f) << "t = " << t;
}

TEST(ValueCurve, HoldsTheEndValuesBeyondTheKeys) {
  const ValueCurve curve{{0.5f, 1.f}, {1.5f, 4.f}, {3.f, -2.f}};
  EXPECT_EQ(curve.Evaluate(-10.f), 1.f);
  EXPECT_EQ(curve.Evaluate(0.5f), 1.f);
  EXPECT_EQ(curve.Evaluate(3.f), -2.f);
  EXPECT_EQ(curve.Evaluate(50.f), -2.f);
  // NaN compares false with everything, so it needs a defined outcome: the first key's value.
  EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 1.f);
  EXPECT_EQ(curve.EndTime(), 3.f);
}

TEST(ValueCurve, PassesThroughEveryKeyAndEasesBetween) {
  const ValueCurve curve{{0.f, 0.f}, {1.f, 10.f}, {3.f, 2.f}};
  EXPECT_FLOAT_EQ(curve.Evaluate(1.f), 10.f);
  // The last row lies a quarter of the way into the second span, which falls from 10 to 2: 10 - 8
  // * 0.15625 = 8.75.
  const struct {
    float t;
    float value;
  } cases[] = {
      {0.25f, 10.f * 0.15625f},  // 3u^2 - 2u^3 at u = 1/4
      {0.5f, 5.f},               // midpoint: the mean
      {0.75f, 10.f * 0.84375f},
      {2.f, 6.f},  // midpoint of the second span
      {1.5f, 10.f - 8.f * 0.15625f},
  };
  for (const auto& c : cases) EXPECT_NEAR(curve.Evaluate(c.t), c.value, 1e-5f) << "t = " << c.t;
}

TEST(ValueCurve, SlopeIsZeroAtEveryKey) {
  const ValueCurve curve{{0.f, 0.f}, {1.f, 10.f}, {3.f, 2.f}};
  // Small enough for the easing to look flat: just after the first key the quotient is about 10 *
  // 3 * h = 0.03, within the 0.05 allowed. Outside the end keys the held value gives 0.
  const float h = 1e-3f;
  for (const ValueCurve::Key& k : curve.Keys()) {
    const float right = (curve.Evaluate(k.time + h) - k.value) / h;
    const float left = (k.value - curve.Evaluate(k.time - h)) / h;
    EXPECT_NEAR(right, 0.f, 0.05f) << "after the key at " << k.time;
    EXPECT_NEAR(left, 0.f, 0.05f) << "before the key at " << k.time;
  }
  // Halfway between keys the curve is steeper than a straight line would be.
  EXPECT_GT((curve.Evaluate(0.5f + h) - curve.Evaluate(0.5f - h)) / (2.f * h), 10.f);
}

TEST(ValueCurve, NeverOvershootsItsNeighbouringKeys) {
  const ValueCurve curve{{0.f, 1.f}, {0.4f, 3.f}, {0.9f, -1.f}, {2.f, -0.5f}};
  const auto& keys = curve.Keys();
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    const float lo = std::min(keys[i].value, keys[i + 1].value);
    const float hi = std::max(keys[i].value, keys[i + 1].value);
    // Flips the sign on falling spans, so that one comparison below checks steady progress in both
    // directions.
    const float direction = keys[i + 1].value >= keys[i].value ? 1.f : -1.f;
    float previous = keys[i].value;
    for (int step = 1; step <= 100; ++step) {
      const float t = keys[i].time + (keys[i + 1].time - keys[i].time) * step / 100.f;
      const float v = curve.Evaluate(t);
      EXPECT_GE(v, lo - 1e-5f);
      EXPECT_LE(v, hi + 1e-5f);
      EXPECT_GE((v - previous) * direction, -1e-6f) << "turns back at t = " << t;
      previous = v;
    }
  }
}

TEST(ValueCurve, KeysAreSortedAndAKeyAtTheSameTimeIsReplaced) {
  ValueCurve curve;
  curve.AddKey(2.f, 20.f);
  curve.AddKey(0.f, 0.f);
  curve.AddKey(1.f, 5.f);
  curve.AddKey(1.f, 10.f);
  ASSERT_EQ(curve.Keys().size(), 3u);
  EXPECT_EQ(curve.Keys()[0].time, 0.f);
  EXPECT_EQ(curve.Keys()[1].value, 10.f);
  EXPECT_EQ(curve.Keys()[2].time, 2.f);
  // Proves that the replaced key is gone from evaluation too: with the old value 5 at time 1 this
  // would give 2.5.
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5.f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 15.f);
}

}  // namespace
}  // namespace ss
