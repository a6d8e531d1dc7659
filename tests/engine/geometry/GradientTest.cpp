#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/geometry/Gradient.h"

using Engine::Color;
using Engine::Gradient;
using Engine::GradientMode;

namespace {
void ExpectColor(const Color& got, const Color& want) {
  EXPECT_NEAR(got.r, want.r, 1e-6f);
  EXPECT_NEAR(got.g, want.g, 1e-6f);
  EXPECT_NEAR(got.b, want.b, 1e-6f);
  EXPECT_NEAR(got.a, want.a, 1e-6f);
}
}  // namespace

TEST(Gradient, BlendsColourAndAlphaKeysSeparately) {
  // Keys given out of order on purpose.
  Gradient g({{Color(0, 0, 1), 1.0f}, {Color(1, 0, 0), 0.0f}, {Color(0, 1, 0), 0.5f}}, {{1, 0}, {0, 1}});
  struct Case {
    float t;
    Color want;
  } cases[] = {
      {-1, Color(1, 0, 0, 1)},
      {0, Color(1, 0, 0, 1)},
      {0.25f, Color(0.5f, 0.5f, 0, 0.75f)},
      {0.5f, Color(0, 1, 0, 0.5f)},
      {0.75f, Color(0, 0.5f, 0.5f, 0.25f)},
      {1, Color(0, 0, 1, 0)},
      {2, Color(0, 0, 1, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    ExpectColor(g.Evaluate(c.t), c.want);
  }
}

TEST(Gradient, HoldsTheEndKeysAndFixedModeSteps) {
  Gradient g({{Color(0.2f, 0.2f, 0.2f), 0.3f}, {Color(0.8f, 0.8f, 0.8f), 0.7f}}, {});
  ExpectColor(g.Evaluate(0.1f), Color(0.2f, 0.2f, 0.2f, 1));
  ExpectColor(g.Evaluate(0.9f), Color(0.8f, 0.8f, 0.8f, 1));
  ExpectColor(g.Evaluate(0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  g.mode = GradientMode::Fixed;
  ExpectColor(g.Evaluate(0.5f), Color(0.8f, 0.8f, 0.8f, 1));
  ExpectColor(g.Evaluate(0.3f), Color(0.2f, 0.2f, 0.2f, 1));
}

TEST(Gradient, WithoutKeysIsOpaqueWhiteAndNanReadsAsZero) {
  ExpectColor(Gradient().Evaluate(0.4f), Color::White());
  Gradient g({{Color(1, 0, 0), 0}, {Color(0, 0, 1), 1}}, {});
  ExpectColor(g.Evaluate(NAN), Color(1, 0, 0, 1));
}

TEST(Gradient, ManyAtOnceGiveTheSameBitsAsOneAtATime) {
  const std::vector<float> times = {-1, 0, 0.1f, 0.25f, 0.35f, 0.3500001f, 0.5f, 0.6f, 0.99f, 1, 2, NAN, -0.0f};
  Gradient fixed({{Color(0.2f, 0.3f, 0.4f), 0.3f}, {Color(0.8f, 0.7f, 0.6f), 0.7f}}, {{0.5f, 0}});
  fixed.mode = GradientMode::Fixed;
  const Gradient cases[] = {
      Gradient({{Color(0.78f, 0.70f, 0.95f), 0.0f},
                {Color(0.46f, 0.34f, 0.78f), 0.35f},
                {Color(0.22f, 0.16f, 0.48f), 0.6f},
                {Color(0.07f, 0.05f, 0.18f), 1.0f}},
               {{1, 0}}),
      Gradient({{Color(1, 0, 0), 0.2f}, {Color(0, 1, 0), 0.2f}, {Color(0, 0, 1), 0.9f}}, {}),  // two keys at one time
      Gradient({{Color(1, 0, 0), 0}, {Color(0, 0, 1), 1}}, {{1, 0}, {0, 1}}),                  // alpha that blends
      Gradient({}, {{0.25f, 0.5f}}),                                                           // alpha only
      fixed,
      Gradient(),
  };
  for (size_t g = 0; g < std::size(cases); ++g) {
    std::vector<Color> many(times.size());
    cases[g].EvaluateMany(times.data(), many.data(), times.size());
    for (size_t i = 0; i < times.size(); ++i) {
      const Color one = cases[g].Evaluate(times[i]);
      // Bit for bit, as meant: -0 against 0 or one NaN against another must show.
      // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
      EXPECT_EQ(std::memcmp(&one, &many[i], sizeof one), 0) << "gradient " << g << " at " << times[i];
    }
  }
}
