#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "engine/Random.h"

using Engine::Random;

TEST(Random, IntegerRangesIncludeBothEnds) {
  struct Case {
    int a, b;
  } cases[] = {{2, 3}, {0, 11}, {-5, 5}, {7, 7}, {3, 2} /* either order */};
  for (auto& c : cases) {
    Random r(42);
    int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) {
      int v = r.Range(c.a, c.b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      ++seen[v];
    }
    EXPECT_EQ(static_cast<int>(seen.size()), hi - lo + 1) << c.a << ".." << c.b << ": every value turns up";
  }
  Random r(1);
  for (int i = 0; i < 100; ++i) r.Range(INT_MIN, INT_MAX);  // the widest range neither hangs nor overflows
}

TEST(Random, FloatsStayWithinTheirEnds) {
  Random r(7);
  for (int i = 0; i < 10000; ++i) {
    float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    float f = r.Range(0.1f, 0.3f);
    ASSERT_GE(f, 0.1f);
    ASSERT_LE(f, 0.3f);
    ASSERT_LE(glm::length(r.InsideUnitSphere()), 1.0f + 1e-6f);
    ASSERT_NEAR(glm::length(r.OnUnitSphere()), 1.0f, 1e-5f);
  }
}

TEST(Random, TheSameSeedReplaysTheSameDraws) {
  auto draws = [](uint64_t seed) {
    Random r(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(static_cast<float>(r.Range(0, 1000)));
      out.push_back(r.Range(-1.0f, 1.0f));
    }
    return out;
  };
  EXPECT_EQ(draws(5), draws(5));
  EXPECT_NE(draws(5), draws(6));
  Random r(5);
  r.Range(0, 9);
  r.Seed(5);  // seeding again starts the sequence over
  EXPECT_EQ(static_cast<float>(r.Range(0, 1000)), draws(5)[0]);
  // Fixed arithmetic, so every platform gives these same numbers.
  Random fixed(1);
  std::vector<int> first;
  first.reserve(5);
  for (int i = 0; i < 5; ++i) first.push_back(fixed.Range(1, 100));
  EXPECT_EQ(first, (std::vector<int>{86, 63, 7, 48, 99}));
}
