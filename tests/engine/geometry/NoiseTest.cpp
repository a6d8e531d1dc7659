#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/geometry/Noise.h"

using Engine::Noise::Perlin;
using Engine::Noise::PerlinGrid;

TEST(Noise, StaysWithinZeroToOneAndSpreadsOverIt) {
  float lo = 1, hi = 0;
  double sum = 0;
  int n = 0;
  for (float y = 0; y < 64; y += 0.173f)
    for (float x = 0; x < 64; x += 0.211f) {
      const float v = Perlin(x, y);
      ASSERT_GE(v, 0.0f);
      ASSERT_LE(v, 1.0f);
      lo = std::min(lo, v), hi = std::max(hi, v);
      sum += v, ++n;
    }
  EXPECT_LT(lo, 0.2f);
  EXPECT_GT(hi, 0.8f);
  EXPECT_NEAR(sum / n, 0.5, 0.05);
}

TEST(Noise, IsSmoothAndHalfOnTheLattice) {
  for (int i = -3; i < 300; i += 7) EXPECT_FLOAT_EQ(Perlin(static_cast<float>(i), static_cast<float>(2 * i)), 0.5f);
  // A small step never jumps: the slope of this noise stays below 2 per unit.
  for (float x = -5; x < 5; x += 0.01f) EXPECT_LT(std::fabs(Perlin(x + 0.001f, 3.3f) - Perlin(x, 3.3f)), 0.002f) << x;
}

TEST(Noise, RepeatsEvery256UnitsAndIsTheSameOnEveryRun) {
  // Steps of 1/8 stay exact after adding 256, so the two points are the same point of the lattice.
  for (float x = 0.375f; x < 40; x += 3.125f) {
    EXPECT_EQ(Perlin(x, 7.25f), Perlin(x + 256, 7.25f));
    EXPECT_EQ(Perlin(x, 7.25f), Perlin(x, 7.25f - 256));
  }
  EXPECT_NE(Perlin(0.5f, 0.5f), Perlin(1.5f, 0.5f));
}

TEST(Noise, ReadsHalfWhereNothingCanBeSampled) {
  EXPECT_EQ(Perlin(NAN, 1), 0.5f);
  EXPECT_EQ(Perlin(1, INFINITY), 0.5f);
  EXPECT_EQ(Perlin(-1e30f, 0), 0.5f);
}

TEST(Noise, GridGivesTheSameBitsAsOnePointAtATime) {
  // Rows and columns with lattice points, the wrap at 256, negatives, and points that cannot be
  // sampled; more columns than the grid works out at once.
  std::vector<float> xs = {0, 0.3f, 1, 255.9f, 256, 256.1f, -0.25f, -300.7f, NAN, 2.0e7f};
  for (int i = 0; i < 150; ++i) xs.push_back(17.3f + 0.37f * static_cast<float>(i));
  const std::vector<float> ys = {0.5f, -1, 128.125f, INFINITY, -1.0e9f, 99.99f};
  std::vector<float> grid(xs.size() * ys.size(), -1.0f);
  PerlinGrid(xs.data(), static_cast<int>(xs.size()), ys.data(), static_cast<int>(ys.size()), grid.data());
  for (size_t k = 0; k < ys.size(); ++k)
    for (size_t i = 0; i < xs.size(); ++i) {
      const float one = Perlin(xs[i], ys[k]), fromGrid = grid[i + k * xs.size()];
      // Bit for bit, as meant: -0 against 0 or one NaN against another must show.
      // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
      EXPECT_EQ(std::memcmp(&one, &fromGrid, sizeof one), 0) << xs[i] << ", " << ys[k];
    }
}
