/*
 * Checks a store of named animation values: a later set replaces the earlier value, floats and
 * bools are kept apart, and a name that was never set reads as 0 or false.
 */
#include "engine/anim/AnimParameters.h"

#include <gtest/gtest.h>

namespace ss {
namespace {

TEST(AnimParameters, UnknownNamesReadZeroAndFalse) {
  // Being const, the object can be read only through getters that do not insert missing names.
  const AnimParameters parameters;
  EXPECT_EQ(parameters.GetFloat("speed"), 0.f);
  EXPECT_FALSE(parameters.GetBool("walk"));
}

TEST(AnimParameters, ValuesRoundTripAndLaterSetsOverwrite) {
  AnimParameters parameters;
  parameters.SetFloat("speed", 3.5f);
  parameters.SetBool("walk", true);
  parameters.SetBool("die", true);
  EXPECT_EQ(parameters.GetFloat("speed"), 3.5f);
  EXPECT_TRUE(parameters.GetBool("walk"));
  parameters.SetFloat("speed", -1.25f);
  parameters.SetBool("walk", false);
  EXPECT_EQ(parameters.GetFloat("speed"), -1.25f);
  EXPECT_FALSE(parameters.GetBool("walk"));
  EXPECT_TRUE(parameters.GetBool("die")) << "other names are untouched";
}

TEST(AnimParameters, FloatAndBoolOfTheSameNameAreSeparate) {
  AnimParameters parameters;
  parameters.SetFloat("run", 2.f);
  // The 2 stored as a float must not show through as a true bool.
  EXPECT_FALSE(parameters.GetBool("run"));
  parameters.SetBool("run", true);
  EXPECT_EQ(parameters.GetFloat("run"), 2.f);
}

TEST(AnimParameters, NamesAreCaseSensitive) {
  AnimParameters parameters;
  parameters.SetBool("Walk", true);
  EXPECT_FALSE(parameters.GetBool("walk"));
}

}  // namespace
}  // namespace ss
