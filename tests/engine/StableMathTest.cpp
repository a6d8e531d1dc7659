#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/StableMath.h"

using namespace Engine;

namespace {

// Floats spread over the ranges the game turns through (radians of a few turns), densely near
// zero and the quadrant boundaries, where a poor argument reduction loses its digits first.
std::vector<float> Sweep(float lo, float hi, int count) {
  std::vector<float> out;
  for (int i = 0; i <= count; ++i) out.push_back(lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(count));
  return out;
}

std::vector<float> Around(float centre) {
  std::vector<float> out;
  out.reserve(128);
  float v = centre;
  for (int i = 0; i < 64; ++i) v = std::nextafter(v, -1e9f);
  for (int i = 0; i < 128; ++i) out.push_back(v = std::nextafter(v, 1e9f));
  return out;
}

// The C library's double result rounded once to float: correctly rounded but for a vanishing
// share of arguments, so every one of these must agree bit for bit.
template <class Ours, class Theirs>
int Disagreements(const std::vector<float>& args, Ours ours, Theirs theirs) {
  int bad = 0;
  for (float x : args)
    if (std::bit_cast<uint32_t>(ours(x)) !=
        std::bit_cast<uint32_t>(static_cast<float>(theirs(static_cast<double>(x))))) {
      ADD_FAILURE() << "at " << std::hexfloat << x;
      ++bad;
    }
  return bad;
}

}  // namespace

TEST(StableMath, SinAndCosAreCorrectlyRounded) {
  std::vector<float> args = Sweep(-40, 40, 200000);
  for (float c : {0.0f, 0.7853982f, 1.5707964f, 3.1415927f, 4.712389f, 6.2831855f, -3.1415927f, 100.53097f})
    for (float x : Around(c)) args.push_back(x);
  for (float x : Sweep(1e-8f, 1e-3f, 2000)) args.push_back(x);
  EXPECT_EQ(Disagreements(args, Math::Sin, [](double x) { return std::sin(x); }), 0);
  EXPECT_EQ(Disagreements(args, Math::Cos, [](double x) { return std::cos(x); }), 0);
}

TEST(StableMath, InverseFunctionsAreCorrectlyRounded) {
  std::vector<float> unit = Sweep(-1, 1, 200000);
  for (float c : {-1.0f, 0.0f, 0.5f, 1.0f})
    for (float x : Around(c))
      if (std::fabs(x) <= 1) unit.push_back(x);
  EXPECT_EQ(Disagreements(unit, Math::Asin, [](double x) { return std::asin(x); }), 0);
  EXPECT_EQ(Disagreements(unit, Math::Acos, [](double x) { return std::acos(x); }), 0);

  // atan2 over the directions of a circle and over ratios far from 1.
  int bad = 0, total = 0;
  for (float y : Sweep(-3, 3, 400))
    for (float x : Sweep(-3, 3, 397)) {
      ++total;
      if (std::bit_cast<uint32_t>(Math::Atan2(y, x)) !=
          std::bit_cast<uint32_t>(static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)))))
        ++bad;
    }
  EXPECT_GT(total, 150000);
  EXPECT_EQ(bad, 0);
}

TEST(StableMath, EdgesOfTheDomains) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::isnan(Math::Sin(inf)));
  EXPECT_TRUE(std::isnan(Math::Cos(nan)));
  EXPECT_TRUE(std::isnan(Math::Asin(1.0001f)));
  EXPECT_TRUE(std::isnan(Math::Acos(-2)));
  EXPECT_TRUE(std::isnan(Math::Atan2(nan, 1)));
  struct Case {
    float y, x, expected;
  } cases[] = {
      {0.0f, 1, 0.0f},          {-0.0f, 1, -0.0f},         {0.0f, -1, 3.1415927f},
      {-0.0f, -1, -3.1415927f}, {1, 0, 1.5707964f},        {-1, 0, -1.5707964f},
      {1, inf, 0.0f},           {1, -inf, 3.1415927f},     {inf, 1, 1.5707964f},
      {inf, inf, 0.7853982f},   {-inf, -inf, -2.3561945f},
  };
  for (const auto& c : cases) {
    const float got = Math::Atan2(c.y, c.x);
    EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(c.expected)) << c.y << ", " << c.x;
  }
  EXPECT_EQ(Math::Asin(1), 1.5707964f);
  EXPECT_EQ(Math::Acos(-1), 3.1415927f);
  EXPECT_EQ(Math::Acos(1), 0.0f);
}
