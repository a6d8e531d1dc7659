#include <gtest/gtest.h>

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
