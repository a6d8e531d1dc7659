#include <gtest/gtest.h>

#include "core/RenderOptions.h"

using Korvanta::RenderOptions;

TEST(RenderOptions, KeepsKeysInTheOrderAdded) {
  RenderOptions o;
  o.Set("Title", "Game Over");
  o.Set("Score", 12);
  o.SetFlag("NewBest", true);
  o.Set("Score", 13);  // replaced in place
  ASSERT_EQ(o.Count(), 3u);
  EXPECT_EQ(o.entries()[0].first, "Title");
  EXPECT_EQ(o.entries()[1].second, "13");
  EXPECT_EQ(*o.Get("NewBest"), "true");
  EXPECT_FALSE(o.Has("Gems"));
}

TEST(RenderOptions, FlagsAreExactlyTrue) {
  EXPECT_TRUE(RenderOptions::ParseFlag("true"));
  for (const char* f : {"True", "1", "TRUE", " true", ""}) EXPECT_FALSE(RenderOptions::ParseFlag(f)) << f;
}

TEST(RenderOptions, TypedReadsOfAbsentKeysAreEmptyAndOfBadValuesZero) {
  RenderOptions o{{"Score", "12"}, {"Progress", "0.25"}, {"NewBest", "true"}, {"Gems", "many"}};
  o.Set("Ratio", 1.0f / 3.0f);
  EXPECT_EQ(o.GetInt("Score"), 12);
  EXPECT_EQ(o.GetFloat("Progress"), 0.25f);
  EXPECT_EQ(o.GetFlag("NewBest"), true);
  EXPECT_EQ(o.GetInt("Gems"), 0);  // present but not a number
  EXPECT_EQ(*o.Get("Ratio"), "0.3333333");
  EXPECT_FALSE(o.GetInt("Level").has_value());
  EXPECT_FALSE(o.GetFloat("Level").has_value());
  EXPECT_FALSE(o.GetFlag("Level").has_value());
}
