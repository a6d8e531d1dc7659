#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "core/Numbers.h"

namespace Numbers = Engine::Numbers;

TEST(Numbers, ParsesIntegersWithADefinedResultForBadInput) {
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
  for (auto& c : cases) EXPECT_EQ(Numbers::ParseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(Numbers, ParsesDecimalsWhateverTheLocale) {
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // may be missing; the parse must not care either way
  struct Case {
    const char* text;
    float value;
  } cases[] = {{"0.5", 0.5f},    {"0.3333333", 0.3333333f},
               {"1", 1.0f},      {"-2.25", -2.25f},
               {"1e-3", 0.001f}, {".5", 0.5f},
               {"abc", 0.0f},    {"1,5", 0.0f},
               {"nan", 0.0f},    {"1e999", 0.0f}};
  for (auto& c : cases) EXPECT_FLOAT_EQ(Numbers::ParseFloat(c.text), c.value) << '"' << c.text << '"';
  std::setlocale(LC_ALL, "C");
}

TEST(Numbers, StrictFormsTellANumberFromText) {
  // The engine's configuration tells "not a number" from 0 and checks the range itself.
  EXPECT_EQ(Numbers::TryParseInt(" 42 "), 42);
  EXPECT_EQ(Numbers::TryParseInt("-0"), 0);
  EXPECT_GT(*Numbers::TryParseInt("99999999999999999999999"), 2147483647LL);  // saturates, no wrap
  EXPECT_LT(*Numbers::TryParseInt("-99999999999999999999999"), -2147483648LL);
  for (const char* bad : {"", " ", "+", "12abc", "1.0", "0x10", "1 2"})
    EXPECT_FALSE(Numbers::TryParseInt(bad).has_value()) << '"' << bad << '"';

  EXPECT_EQ(Numbers::TryParseFloat("2.5e2"), 250.0);
  EXPECT_EQ(Numbers::TryParseFloat("-1E-1"), -0.1);
  EXPECT_EQ(Numbers::TryParseFloat("3."), 3.0);
  for (const char* bad : {"", ".", "e5", "1e", "1e+", "1.2.3", "inf", "nan", "1e999", "1,5"})
    EXPECT_FALSE(Numbers::TryParseFloat(bad).has_value()) << '"' << bad << '"';
  // Finite as a double but not as a float: the lenient read gives 0, not infinity.
  EXPECT_EQ(Numbers::ParseFloat("1e300"), 0.0f);
}

TEST(Numbers, FormatsShortWithAPointWhateverTheLocale) {
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // may be missing; the result must not change either way
  struct Case {
    float value;
    const char* text;
  } cases[] = {{0.5f, "0.5"},   {1.0f / 3.0f, "0.3333333"}, {1.0f, "1"},
               {0.75f, "0.75"}, {-2.25f, "-2.25"},          {1e-7f, "1e-07"},
               {0.0f, "0"},     {std::nanf(""), "0"},       {std::numeric_limits<float>::infinity(), "0"}};
  for (auto& c : cases) EXPECT_EQ(Numbers::FormatFloat(c.value), c.text) << c.value;
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(Numbers::FormatInt(-12), "-12");
  EXPECT_EQ(Numbers::FormatInt(9000000000LL), "9000000000");
  // A value of up to seven significant digits reads back as the same float.
  for (float v : {0.1f, 123.456f, 65504.0f, 0.001f}) EXPECT_EQ(Numbers::ParseFloat(Numbers::FormatFloat(v)), v) << v;
}
