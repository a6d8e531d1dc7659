// The CPU half of a frame: meshes prepared for drawing, what is left out, how draws merge, and
// how text is laid out. No GL here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "SampleScene.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/MeshCache.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Text.h"

namespace Engine {
namespace {

TEST(MeshCacheTest, MeshesWithoutNormalsGetFlatFacesAndBadIndicesAreDropped) {
  auto box = Sample::BoxMesh({2, 4, 6});
  box->triangles.insert(box->triangles.end(), {0, 1, 99});  // names a vertex that is not there
  Gfx::CachedMesh c;
  Gfx::MeshCache::Prepare(*box, c);
  ASSERT_EQ(c.vertices.size(), 36u);  // 12 faces of their own, the bad one left out
  for (size_t t = 0; t < c.indices.size(); t += 3) {
    const Gfx::Vertex &a = c.vertices[c.indices[t]], &b = c.vertices[c.indices[t + 1]],
                      &d = c.vertices[c.indices[t + 2]];
    Vec3 n(a.nx, a.ny, a.nz);
    EXPECT_NEAR(glm::length(n), 1, 1e-5f);
    EXPECT_EQ(n, Vec3(b.nx, b.ny, b.nz));
    EXPECT_NEAR(glm::dot(n, Vec3(b.x - a.x, b.y - a.y, b.z - a.z)), 0, 1e-5f);
    EXPECT_NEAR(glm::dot(n, Vec3(d.x - a.x, d.y - a.y, d.z - a.z)), 0, 1e-5f);
  }
  EXPECT_EQ(c.center, Vec3(0, 0, 0));
  EXPECT_NEAR(c.radius, std::sqrt(1.0f + 4 + 9), 1e-5f);

  box->normals.assign(box->vertices.size(), Vec3(0, 1, 0));  // given normals keep the shared vertices
  Gfx::MeshCache::Prepare(*box, c);
  EXPECT_EQ(c.vertices.size(), 8u);
  EXPECT_EQ(c.indices.size(), 36u);
}

TEST(MeshCacheTest, AChangedMeshIsPreparedAgain) {
  Gfx::MeshCache cache;
  auto box = Sample::BoxMesh({1, 1, 1});
  const Gfx::CachedMesh* first = cache.Get(box, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.Get(box, 2), first);
  box->vertices[0] = {-5, -5, -5};
  box->version++;
  const Gfx::CachedMesh* again = cache.Get(box, 3);
  EXPECT_GT(again->radius, 4.5f);
  box.reset();
  int released = 0;
  cache.Sweep(4, [&](Gfx::CachedMesh&) { ++released; });
  EXPECT_EQ(released, 1);
  EXPECT_EQ(cache.size(), 0u);
}

class FrameBuilderTest : public ::testing::Test {
 protected:
  World world;
  Sample::Scene scene = Sample::Build(world, {.hud = false, .stars = false, .backdrop = false});
  Gfx::FrameBuilder builder;
  int CulledWalls() {
    builder.Build(world, 270, 480);
    return builder.list().stats.culled;
  }
};

TEST_F(FrameBuilderTest, WallsMergeIntoOneDrawAndLargeTerrainDrawsFromItsOwnBuffers) {
  builder.Build(world, 270, 480);
  const auto& list = builder.list();
  int streamed = 0, cached = 0;
  for (auto& c : list.calls) (c.mesh ? cached : streamed) += 1;
  EXPECT_EQ(streamed, 1);  // every visible wall, one call
  EXPECT_GT(list.stats.merged, 40);
  EXPECT_EQ(cached, list.stats.meshDraws);
  EXPECT_GE(cached, 1);
  EXPECT_LE(cached, 4);
}

TEST_F(FrameBuilderTest, WhatTheFogHidesAndWhatIsBehindTheCameraIsLeftOut) {
  int baseline = CulledWalls();
  world.renderSettings().fogEnd = 35;  // rings at 40 and beyond (5 x 10 walls) are hidden by the fog
  EXPECT_GE(CulledWalls(), baseline + 50);
  world.renderSettings().fogEnd = 1000;
  scene.camera->transform().SetPosition({0, 0, 45});  // rings at 10 to 40 now lie behind
  EXPECT_GE(CulledWalls(), baseline + 40);
  world.renderSettings().fog = false;  // without fog nothing is hidden by distance
  scene.camera->transform().SetPosition({0, 0, 0});
  world.renderSettings().fogEnd = 35;
  EXPECT_LE(CulledWalls(), baseline);
}

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(builder.LoadFonts()) << "the bundled font was not found"; }
  Gfx::TextBlock Lay(const char* text, Gfx::TextStyle style, float w, float h) {
    Gfx::TextBlock b;
    Gfx::LayoutText(builder.font(), text, style, w, h, b);
    return b;
  }
  static float MinX(const Gfx::TextBlock& b) {
    float m = 1e9f;
    for (auto& q : b.quads) m = std::min(m, q.x0);
    return m;
  }
  static float MaxX(const Gfx::TextBlock& b) {
    float m = -1e9f;
    for (auto& q : b.quads) m = std::max(m, q.x1);
    return m;
  }
  Gfx::FrameBuilder builder;
};

TEST_F(TextLayoutTest, AlignsWrapsAndShrinksToTheBox) {
  Gfx::TextStyle style;
  style.size = 20;
  auto centred = Lay("Level 5", style, 300, 40);
  EXPECT_NEAR(MinX(centred), 300 - MaxX(centred), 3.0f);
  style.horizontal = Gfx::HAlign::Right;
  EXPECT_NEAR(MaxX(Lay("Level 5", style, 300, 40)), 300, 3.0f);

  style.horizontal = Gfx::HAlign::Left;
  style.wrap = true;
  auto wrapped = Lay("Watch a video to get another chance", style, 150, 200);
  EXPECT_GT(wrapped.height, 2.5f * style.size);
  EXPECT_LE(MaxX(wrapped), 152);
  style.shrinkToFit = true;
  auto shrunk = Lay("Supercalifragilistic", style, 100, 40);
  EXPECT_LT(shrunk.size, style.size);
  EXPECT_LE(MaxX(shrunk), 102);
}

// Screens measure far more text than they show; measuring must not make glyphs, and must give
// the width the drawn text has (a missing character measures as the '?' it is drawn as).
TEST_F(TextLayoutTest, MeasuringMakesNoGlyphsAndAgreesWithTheLayout) {
  struct Case {
    const char* text;
    bool bold;
  };
  const Case cases[] = {
      {"Best 1234", false}, {"TAP TO PLAY", true}, {"Two\nlines, AV Wa", false}, {"\xE4\xB8\xAD?", false}};
  World world;
  builder.LendMeasure(world);
  for (const Case& c : cases) {
    Gfx::TextStyle style;
    style.size = 24;
    style.bold = c.bold;
    size_t before = builder.font().GlyphCount();
    float measured = Ui::Text::MeasureIn(world, c.text, style.size / builder.font().emToLineBox(), c.bold);
    EXPECT_EQ(builder.font().GlyphCount(), before) << c.text;
    EXPECT_NEAR(measured, Lay(c.text, style, 0, 0).width, 1e-3f) << c.text;
    EXPECT_GT(measured, 0) << c.text;
  }
}

// A renderer lends its font's measure to the worlds it draws and to no other; a world whose
// renderer went first (in any order among several) measures with the estimate again rather than
// through a renderer that is gone.
TEST(TextMeasureTest, EachWorldMeasuresWithItsOwnRendererWhileThatLives) {
  const std::string text = "iiiiiiii";  // far narrower than the estimate's 0.6 em a glyph
  const float estimate = Ui::Text::Estimate(text, 20, false);
  World drawn, other, second;
  auto first = std::make_unique<Gfx::FrameBuilder>();
  auto later = std::make_unique<Gfx::FrameBuilder>();
  ASSERT_TRUE(first->LoadFonts() && later->LoadFonts()) << "the bundled font was not found";
  first->Build(drawn, 270, 480);
  later->Build(second, 270, 480);
  const float real = Ui::Text::MeasureIn(drawn, text, 20, false);
  EXPECT_GT(std::abs(real - estimate), 1.0f) << "the font's widths should differ from the flat estimate";
  EXPECT_FLOAT_EQ(Ui::Text::MeasureIn(second, text, 20, false), real);
  EXPECT_FLOAT_EQ(Ui::Text::MeasureIn(other, text, 20, false), estimate);

  first.reset();  // not in the reverse order of their making
  EXPECT_FLOAT_EQ(Ui::Text::MeasureIn(drawn, text, 20, false), estimate);
  EXPECT_FLOAT_EQ(Ui::Text::MeasureIn(second, text, 20, false), real);
  later.reset();
  EXPECT_FLOAT_EQ(Ui::Text::MeasureIn(second, text, 20, false), estimate);
}

TEST(TextDecodingTest, MalformedUtf8GivesReplacementCharacters) {
  struct Case {
    std::string text;
    std::vector<uint32_t> codepoints;
  };
  const Case cases[] = {{"A\xC3\xA9", {'A', 0xE9}},
                        {"\xE2\x98\x85!", {0x2605, '!'}},
                        {"\xC3", {0xFFFD}},
                        {"\xFF"
                         "b",
                         {0xFFFD, 'b'}},
                        {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}}};
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    for (size_t i = 0; i < c.text.size();) got.push_back(Gfx::NextCodepoint(c.text, i));
    EXPECT_EQ(got, c.codepoints);
  }
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// A HUD text with a rim draws its glyphs twice in the same call: first the rim (fatter, darker,
// a little lower), then the text itself; without one, only the text.
TEST(TextOutlineTest, ARimmedTextDrawsItsGlyphsTwiceInOneCall) {
  struct Count {
    size_t vertices = 0, calls = 0;
    size_t rim = 0, white = 0;
  };
  auto build = [](bool rim) {
    World world;
    Sample::Scene scene = Sample::Build(world, {.stars = false, .backdrop = false});
    auto* text = scene.score->GetComponent<Ui::Text>();
    text->text = "12";
    text->color = Color::White();
    if (rim) text->outline = Color(0, 0, 0.1f, 0.6f);
    Gfx::FrameBuilder builder;
    EXPECT_TRUE(builder.LoadFonts());
    builder.Build(world, 270, 480);
    Count n;
    for (const auto& c : builder.list().calls) {
      if (!c.overlay || !c.distanceField) continue;
      ++n.calls;
      n.vertices += c.indexCount / 6 * 4;
    }
    for (const auto& v : builder.list().vertices) {
      if (v.r == 0 && v.a == 153) ++n.rim;
      if (v.r == 255 && v.g == 255 && v.b == 255 && v.a == 255) ++n.white;
    }
    return n;
  };
  Count plain = build(false), rimmed = build(true);
  ASSERT_GT(plain.vertices, 0u);
  EXPECT_EQ(rimmed.calls, plain.calls);
  ASSERT_GT(plain.white, 0u);
  EXPECT_EQ(plain.rim, 0u);
  EXPECT_EQ(rimmed.rim, plain.white) << "one rim glyph under every glyph";
  EXPECT_EQ(rimmed.vertices, plain.vertices + plain.white);
}

}  // namespace
}  // namespace Engine
