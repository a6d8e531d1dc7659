/*
 * Checks an option list that keeps its values as text in insertion order, and the static functions
 * that turn that text into numbers and flags and back. Bad text gives zero or false, not an error.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "core/RenderOptions.h"

using Korvanta::RenderOptions;

TEST(RenderOptions, KeepsKeysInTheOrderAdded) {
  RenderOptions o;
  o.Set("Title", "Game Over");
  o.Set("Score", 12);
  o.SetFlag("NewBest", true);
  o.Set("Score", 13);  // replaced in place
  ASSERT_EQ(o.Count(), 3u);
  EXPECT_EQ(o.Entries()[0].first, "Title");
  EXPECT_EQ(o.Entries()[1].second, "13");
  EXPECT_EQ(*o.Get("NewBest"), "true");
  EXPECT_FALSE(o.Has("Gems"));
}

TEST(RenderOptions, ParsesIntegersWithADefinedResultForBadInput) {
  // Outer whitespace is skipped, but one stray character spoils the whole text: "12abc" gives 0,
  // not 12. Values out of range stop at the nearest int limit.
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"42", 42},
               {"  -7 ", -7},
               {"+3", 3},
               {"abc", 0},
               {"", 0},
               {"12abc", 0},
               {"1.5", 0},
               {"99999999999", 2147483647},
               {"-99999999999", -2147483648},
               {"- 4", 0},
               {"\t10\n", 10}};
  for (auto& c : cases) EXPECT_EQ(RenderOptions::ParseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(RenderOptions, ParsesDecimalsWhateverTheLocale) {
  // German writes decimals with a comma, so a parse that followed the locale would stop "0.5" at
  // the dot and accept "1,5". Overflow differs from ParseInt: "1e999" gives 0.
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // may be missing; the parse must not care either way
  struct Case {
    const char* text;
    float value;
  } cases[] = {{"0.5", 0.5f},    {"0.3333333", 0.3333333f},
               {"1", 1.0f},      {"-2.25", -2.25f},
               {"1e-3", 0.001f}, {".5", 0.5f},
               {"abc", 0.0f},    {"1,5", 0.0f},
               {"nan", 0.0f},    {"1e999", 0.0f}};
  for (auto& c : cases) EXPECT_FLOAT_EQ(RenderOptions::ParseFloat(c.text), c.value) << '"' << c.text << '"';
  // The locale is process-wide and would carry over into later tests.
  std::setlocale(LC_ALL, "C");
}

TEST(RenderOptions, FlagsAreExactlyTrueAndFloatsFormatShort) {
  EXPECT_TRUE(RenderOptions::ParseFlag("true"));
  // No trimming here, unlike ParseInt: " true" is false.
  for (const char* f : {"True", "1", "TRUE", " true", ""}) EXPECT_FALSE(RenderOptions::ParseFlag(f)) << f;
  EXPECT_EQ(RenderOptions::FormatFloat(0.5f), "0.5");
  EXPECT_EQ(RenderOptions::FormatFloat(1.0f / 3.0f), "0.3333333");
  EXPECT_EQ(RenderOptions::FormatFloat(1.0f), "1");
  EXPECT_EQ(RenderOptions::FormatFloat(0.75f), "0.75");
}
