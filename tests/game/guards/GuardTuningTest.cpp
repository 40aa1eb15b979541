/*
 * Checks that AiPlayer_Upgration picks its guard values from the saved "CurrentLevel" as soon as
 * the component is added, with no frame stepped. One table-driven test compares the fixed values
 * of each listed level exactly and the two random times against their limits. A second test
 * replays the random generator from the same seed to pin the number and order of the draws. The
 * saved level must therefore be set, and the generator seeded, before the component is created.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "game/guards/AiPlayer_Upgration.h"
#include "tests/engine/core/CoreFixture.h"

namespace ss::test {
namespace {

// Equal limits, such as 3 and 3 for followMin and followMax, demand that exact value.
struct TuningRow {
  std::optional<int> level;  // empty: "CurrentLevel" missing
  float speed;
  int angular, acceleration, rangeAiDie, rangeFireBullet;
  float followMin, followMax, normalMin, normalMax;
};

class GuardTuning : public CoreFixture, public ::testing::WithParamInterface<TuningRow> {};

TEST_P(GuardTuning, FillsTheBandOfTheSavedLevelAtCreation) {
  const TuningRow& row = GetParam();
  if (row.level)
    Prefs::SetInt("CurrentLevel", *row.level);
  else
    Prefs::DeleteKey("CurrentLevel");
  // Several seeds make it less likely that a time drawn from too wide a range passes by luck. Each
  // round adds another component, and Instance must point to the newest.
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    Random::Seed(seed);
    auto& t = scene().CreateObject("AiPlayer_Upgration").AddComponent<AiPlayer_Upgration>();
    ASSERT_EQ(AiPlayer_Upgration::Instance.get(), &t);
    EXPECT_EQ(t.currentLevel(), row.level.value_or(1));
    EXPECT_FLOAT_EQ(t.Speed, row.speed);
    EXPECT_EQ(t.Angular_Speed, row.angular);
    EXPECT_EQ(t.Acceleration, row.acceleration);
    EXPECT_EQ(t.Range_When_AiDie, row.rangeAiDie);
    EXPECT_EQ(t.Range_When_FireBullet, row.rangeFireBullet);
    EXPECT_GE(t.TimetoFollow, row.followMin);
    EXPECT_LE(t.TimetoFollow, row.followMax);
    EXPECT_GE(t.TimetoNormal, row.normalMin);
    EXPECT_LE(t.TimetoNormal, row.normalMax);
  }
}

// Neighbouring rows pin where a band ends: 4 and 5, 19 and 20, 44 and 45. A missing level must act
// like level 1, and 300 shows that the last band reaches far beyond 45.
INSTANTIATE_TEST_SUITE_P(Bands, GuardTuning,
                         ::testing::Values(TuningRow{std::nullopt, 5.0f, 150, 200, 20, 20, 3, 3, 2, 3},
                                           TuningRow{1, 5.0f, 150, 200, 20, 20, 3, 3, 2, 3},
                                           TuningRow{4, 5.0f, 150, 200, 20, 20, 3, 3, 2, 3},
                                           TuningRow{5, 5.3f, 200, 250, 25, 25, 3, 4, 3, 4},
                                           TuningRow{19, 5.6f, 250, 300, 30, 30, 4, 5, 4, 5},
                                           TuningRow{20, 6.0f, 300, 350, 35, 35, 4, 6, 4, 5},
                                           TuningRow{39, 6.3f, 350, 400, 40, 40, 5, 7, 5, 6},
                                           TuningRow{44, 6.7f, 380, 450, 50, 45, 5, 7, 5, 6},
                                           TuningRow{45, 7.0f, 400, 500, 60, 50, 6, 8, 6, 7},
                                           TuningRow{300, 7.0f, 400, 500, 60, 50, 6, 8, 6, 7}));

using GuardTuningDraws = CoreFixture;

TEST_F(GuardTuningDraws, TimesAreDrawnFollowFirstThenNormalAndTheEasiestBandDrawsOnlyOne) {
  Prefs::SetInt("CurrentLevel", 25);
  Random::Seed(99);
  // Declarators in one declaration are initialised from left to right, so follow surely takes the
  // first draw and normal the second.
  const float follow = Random::Range(4.f, 6.f), normal = Random::Range(4.f, 5.f);
  Random::Seed(99);
  auto& hard = scene().CreateObject("a").AddComponent<AiPlayer_Upgration>();
  EXPECT_FLOAT_EQ(hard.TimetoFollow, follow);
  EXPECT_FLOAT_EQ(hard.TimetoNormal, normal);

  Prefs::SetInt("CurrentLevel", 3);
  Random::Seed(99);
  // Here the normal time is the first draw after seeding. If the fixed follow time of 3 used up a
  // draw, the component would get the second number and the comparison would fail.
  const float onlyNormal = Random::Range(2.f, 3.f);
  Random::Seed(99);
  auto& easy = scene().CreateObject("b").AddComponent<AiPlayer_Upgration>();
  EXPECT_FLOAT_EQ(easy.TimetoFollow, 3.f);
  EXPECT_FLOAT_EQ(easy.TimetoNormal, onlyNormal);
}

}  // namespace
}  // namespace ss::test
