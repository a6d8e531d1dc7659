// Draws real frames with OpenGL ES (Mesa's software renderer through EGL, no display needed)
// and checks that the pictures show what the scene holds, region by region, without comparing
// against stored images.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "SampleScene.h"
#include "engine/glfw/OffscreenContext.h"
#include "engine/render/FrameDrawer.h"
#include "engine/render/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"

namespace Engine {
namespace {

constexpr int kW = 270, kH = 480;

struct Picture {
  std::vector<uint8_t> rgba;
  int w = kW, h = kH;
  [[nodiscard]] Color At(int x, int y) const {
    const uint8_t* p = &rgba[static_cast<size_t>(y * w + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
  // Pixels within the annulus around the centre that satisfy `pred`.
  template <class F>
  int CountInRing(float r0, float r1, F pred) const {
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float r = std::hypot(x + 0.5f - w / 2.0f, y + 0.5f - h / 2.0f);
        if (r >= r0 && r < r1 && pred(At(x, y))) ++n;
      }
    return n;
  }
  template <class F>
  int CountInBox(int x0, int y0, int x1, int y1, F pred) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pred(At(x, y)) ? 1 : 0;
    return n;
  }
};

bool Near(const Color& a, const Color& b, float tol = 0.03f) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
bool Reddish(const Color& c) { return c.r > c.g + 0.25f && c.r > c.b + 0.2f; }
bool Whitish(const Color& c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }

class GlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    context_ = OffscreenContext::Create(kW, kH, 0, error);
    // No skipping: a machine that cannot draw offscreen must say so.
    ASSERT_NE(context_, nullptr) << "no offscreen OpenGL ES 3.0 context: " << error;
    ASSERT_TRUE(drawer_.Init()) << drawer_.error();
    ASSERT_TRUE(drawer_.builder().font().loaded()) << "the bundled font was not found";
  }
  // With KRV_TEST_PICTURES set to a folder, every picture is also written there to look at.
  Picture Draw(World& world) {
    context_->Bind();
    Ui::Screen::Of(world).SetSize(kW, kH);
    drawer_.Draw(world, kW, kH);
    Picture pic{context_->ReadPixels()};
    if (const char* dir = std::getenv("KRV_TEST_PICTURES")) {
      std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      std::string path = std::string(dir) + "/" + name + "-" + std::to_string(++drawn_) + ".png";
      stbi_write_png(path.c_str(), kW, kH, 4, pic.rgba.data(), kW * 4);
    }
    return pic;
  }
  int drawn_ = 0;
  std::unique_ptr<OffscreenContext> context_;
  Gfx::FrameDrawer drawer_;
};

TEST_F(GlRendererTest, RunFrameShowsSkyRingsAndHudScore) {
  World world;
  Sample::Scene scene = Sample::Build(world);
  Picture pic = Draw(world);

  // Down the tunnel's axis nothing stands before the fog: the sky, tinted by the backdrop.
  for (auto [x, y] : {std::pair{kW / 2, kH / 2}, {kW / 2 - 3, kH / 2 + 3}}) {
    Color c = pic.At(x, y);
    EXPECT_TRUE(c.b > c.r + 0.1f && !Reddish(c)) << "the centre pixel is not sky";
  }
  // The ring at z = 20 (radius 5) lands about 104 pixels from the centre: walls in red shades.
  EXPECT_GT(pic.CountInRing(95, 115, Reddish), 300);
  // The score sits in the top band, white on the sky; elsewhere only a star is white here and there.
  const int scoreTop = 20, scoreBottom = 90;
  int inScore = pic.CountInBox(kW / 2 - 60, scoreTop, kW / 2 + 60, scoreBottom, Whitish);
  EXPECT_GT(inScore, 150);
  EXPECT_LT(pic.CountInBox(kW / 2 - 60, 150, kW / 2 + 60, 150 + scoreBottom - scoreTop, Whitish) * 8, inScore);
  // Distinct colours: sky, lit and fogged walls, terrain, text edges, stars.
  std::set<uint32_t> colours;
  for (size_t i = 0; i < pic.rgba.size(); i += 4)
    colours.insert((pic.rgba[i] >> 4) << 8 | (pic.rgba[i + 1] >> 4) << 4 | (pic.rgba[i + 2] >> 4));
  EXPECT_GT(colours.size(), 40u);
  // The whole frame stays well under the draw-call budget: walls merge into one stream.
  EXPECT_LT(drawer_.drawCalls(), 15);
}

TEST_F(GlRendererTest, SharedMaterialColourShowsOnEveryWallAtOnceAndOverridesStayLocal) {
  World world;
  Sample::Scene scene = Sample::Build(world, {.hud = false, .stars = false, .backdrop = false});
  Draw(world);
  scene.obstacle->color = {0.2f, 0.9f, 0.3f, 1};  // a theme change
  Picture pic = Draw(world);
  auto greenish = [](const Color& c) { return c.g > c.r + 0.25f && c.g > c.b + 0.2f; };
  EXPECT_EQ(pic.CountInRing(40, 125, Reddish), 0);
  EXPECT_GT(pic.CountInRing(95, 115, greenish), 300);

  // One per-renderer override on every wall of the nearest visible ring: those turn blue, the
  // shared material (and so the other rings) stays green.
  MaterialPropertyBlock block;
  block.SetColor("_MainColor", {0.1f, 0.2f, 1.0f, 1});
  for (auto* child : scene.rings[1]->children()) child->GetComponent<MeshRenderer>()->SetPropertyBlock(block);
  pic = Draw(world);
  auto bluish = [](const Color& c) { return c.b > c.r + 0.3f && c.b > c.g + 0.15f && c.g < 0.5f; };
  EXPECT_GT(pic.CountInRing(95, 115, bluish), 300);
  EXPECT_GT(pic.CountInRing(62, 76, greenish), 150);  // the ring at z = 30
  EXPECT_EQ(scene.obstacle->color, Color(0.2f, 0.9f, 0.3f, 1));
}

TEST_F(GlRendererTest, FogFadesDistantRingsIntoTheSky) {
  World world;
  Sample::Scene scene = Sample::Build(world, {.hud = false, .stars = false, .backdrop = false});
  world.renderSettings().fogEnd = 25;
  world.renderSettings().fogStart = 15;
  Picture pic = Draw(world);
  // The ring at z = 20 is half way into the fog: neither pure wall colour nor sky.
  EXPECT_GT(pic.CountInRing(95, 115, [](const Color& c) { return c.r > c.b && !Near(c, Sample::kSky, 0.05f); }), 100);
  // Rings past the fog's end are gone entirely: only the sky between radius 30 and 75.
  EXPECT_EQ(pic.CountInRing(30, 75, [](const Color& c) { return !Near(c, Sample::kSky, 0.02f); }), 0);
}

TEST_F(GlRendererTest, ImagesFillRadiallyClockwiseFromTheTopAndHorizontallyFromTheLeft) {
  World world;
  {
    World::BuildScope scope(world);
    auto* canvas = Ui::CreateCanvas(world, "Canvas");
    auto* ring = Ui::CreateElement(world, "Ring", canvas);
    Ui::Rt(ring)->Anchor({0.5f, 0.3f}).Size({200, 200});
    auto* img = ring->AddComponent<Ui::Image>();
    img->fillMethod = Ui::FillMethod::Radial360;
    img->SetFillAmount(0.25f);  // the top-right quarter
    img->color = {1, 1, 0, 1};
    auto* bar = Ui::CreateElement(world, "Bar", canvas);
    Ui::Rt(bar)->Anchor({0.5f, 0.8f}).Size({300, 40});
    auto* fill = bar->AddComponent<Ui::Image>();
    fill->fillMethod = Ui::FillMethod::Horizontal;
    fill->SetFillAmount(0.5f);
    fill->color = {0, 1, 1, 1};
  }
  Picture pic = Draw(world);  // no camera: the background is black
  const float s = Ui::Screen::Of(world).scale();
  int cx = kW / 2, cy = static_cast<int>(kH * 0.3f), q = static_cast<int>(100 * s * 0.5f);
  auto yellow = [](const Color& c) { return c.r > 0.9f && c.g > 0.9f && c.b < 0.1f; };
  EXPECT_TRUE(yellow(pic.At(cx + q, cy - q)));   // top right
  EXPECT_FALSE(yellow(pic.At(cx - q, cy - q)));  // top left
  EXPECT_FALSE(yellow(pic.At(cx + q, cy + q)));  // bottom right
  EXPECT_FALSE(yellow(pic.At(cx - q, cy + q)));  // bottom left
  auto cyan = [](const Color& c) { return c.g > 0.9f && c.b > 0.9f && c.r < 0.1f; };
  int by = static_cast<int>(kH * 0.8f), half = static_cast<int>(150 * s);
  EXPECT_TRUE(cyan(pic.At(kW / 2 - half / 2, by)));
  EXPECT_FALSE(cyan(pic.At(kW / 2 + half / 2, by)));
}

TEST_F(GlRendererTest, AModelUnderAUiElementIsDrawnInItsRectangleNotInTheWorld) {
  World world;
  Sample::Scene scene = Sample::Build(world, {.hud = false, .stars = false, .backdrop = false});
  auto material = std::make_shared<Material>();
  material->color = {1, 1, 0, 1};
  {
    World::BuildScope scope(world);
    auto* canvas = Ui::CreateCanvas(world, "Store");
    auto* slot = Ui::CreateElement(world, "ItemPrefab", canvas);
    Ui::Rt(slot)->Anchor({0.25f, 0.75f}).Size({100, 100});
    auto* model = world.CreateObject("Plane", slot);  // a 3D object, as the store's preview copy
    model->transform().SetLocalPosition({0, 0, 0});
    model->AddComponent<MeshFilter>()->mesh = Sample::BoxMesh({1, 1, 1});
    model->AddComponent<MeshRenderer>()->sharedMaterial = material;
  }
  Picture pic = Draw(world);
  auto yellowish = [](const Color& c) { return c.r > 0.35f && c.g > 0.35f && c.b < 0.15f; };
  const int cx = kW / 4, cy = kH * 3 / 4, half = static_cast<int>(50 * Ui::Screen::Of(world).scale());
  EXPECT_GT(pic.CountInBox(cx - half, cy - half, cx + half, cy + half, yellowish), half * half);
  EXPECT_EQ(pic.CountInBox(0, 0, kW, cy - half - 2, yellowish), 0);  // and nowhere in the scene
}

TEST_F(GlRendererTest, APausedGameShowsThePausedOverlayOverTheLastFrame) {
  World world;
  Sample::Scene scene = Sample::Build(world, {.hud = false, .stars = false, .backdrop = false});
  Gfx::FrameLoop loop(world, &drawer_);
  loop.Resize(kW, kH);
  context_->Bind();
  loop.UpdateAndDraw(1.0);
  Picture before{context_->ReadPixels()};
  loop.SetPaused(true);
  loop.UpdateAndDraw(2.0);
  Picture paused{context_->ReadPixels()};
  if (const char* dir = std::getenv("KRV_TEST_PICTURES"))
    stbi_write_png((std::string(dir) + "/paused.png").c_str(), kW, kH, 4, paused.rgba.data(), kW * 4);
  // Darker everywhere away from the words, and white words in the middle.
  auto luma = [](const Color& c) { return 0.3f * c.r + 0.6f * c.g + 0.1f * c.b; };
  for (auto [x, y] : {std::pair{10, 10}, {kW - 10, kH - 10}, {kW / 2, kH - 40}})
    EXPECT_LT(luma(paused.At(x, y)), luma(before.At(x, y)) * 0.6f);
  EXPECT_GT(paused.CountInBox(kW / 4, kH * 4 / 10, kW * 3 / 4, kH / 2, Whitish), 100);
}

TEST_F(GlRendererTest, TextureOffsetsScrollTheTextureAcrossTheSurface) {
  World world;
  Sample::Scene scene = Sample::Build(world, {.hud = false, .stars = false, .backdrop = false});
  for (auto* ring : scene.rings) ring->SetActive(false);
  auto quad = std::make_shared<Mesh>();  // a unit quad in front of the camera, no UVs: local X and Y
  quad->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
  quad->triangles = {0, 1, 2, 0, 2, 3};
  auto material = std::make_shared<Material>();
  material->texture = "checker";
  material->unlit = true;
  {
    World::BuildScope scope(world);
    auto* wall = world.CreateObject("Billboard");
    wall->transform().SetLocalPosition({0, 0, 5});
    wall->transform().SetLocalScale({4, 4, 1});
    wall->AddComponent<MeshFilter>()->mesh = quad;
    wall->AddComponent<MeshRenderer>()->sharedMaterial = material;
  }
  // Sample the middle of two neighbouring checker cells: one bright, one grey; half a texture
  // further along they trade places.
  const int y = kH / 2 + 20, xa = kW / 2 - 40, xb = kW / 2 + 40;
  Picture a = Draw(world);
  material->mainTextureOffset = {0.5f, 0};
  Picture b = Draw(world);
  EXPECT_GT(std::abs(a.At(xa, y).r - a.At(xb, y).r), 0.1f);
  EXPECT_NEAR(a.At(xa, y).r, b.At(xb, y).r, 0.02f);
  EXPECT_NEAR(a.At(xb, y).r, b.At(xa, y).r, 0.02f);
}

// The scene drawn into a target of its own and stretched over the window: at a scale of 1 the
// same picture as drawn straight into the window, byte for byte; below it the scene is coarser
// while the UI over it stays drawn at full size.
TEST_F(GlRendererTest, TheSceneDrawnAtAScaleShowsTheSamePictureAtOneAndKeepsTheUiSharp) {
  World world;
  Sample::Scene scene = Sample::Build(world);
  GameObject* box = nullptr;
  {
    World::BuildScope scope(world);
    auto* canvas = Ui::CreateCanvas(world, "Panel");
    box = Ui::CreateElement(world, "Box", canvas);
    // An opaque rectangle across the sky and the ring's walls.
    Ui::Rt(box)->Anchor({0.3f, 0.4f}).Size({31, 47});
    box->AddComponent<Ui::Image>()->color = {1, 0.5f, 0, 1};
  }
  const Picture direct = Draw(world);
  const Ui::Rect r = Ui::Rt(box)->pixelRect();
  drawer_.SetAlwaysOffscreen(true);
  const Picture offscreen = Draw(world);
  EXPECT_FLOAT_EQ(drawer_.sceneScale(), 1.0f);
  size_t differ = 0;
  for (size_t i = 0; i < direct.rgba.size(); ++i) differ += direct.rgba[i] != offscreen.rgba[i] ? 1 : 0;
  EXPECT_EQ(differ, 0u) << "bytes that differ at a scale of 1";

  drawer_.resolution().SetFixed(0.5f);
  const Picture half = Draw(world);
  EXPECT_FLOAT_EQ(drawer_.sceneScale(), 0.5f);
  // Every pixel whose centre the UI's rectangle covers, edges included, is the very same.
  int inside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      if (px <= r.x || px >= r.xMax() || py <= r.y || py >= r.yMax()) continue;
      ++inside;
      ASSERT_EQ(half.At(x, y), direct.At(x, y)) << x << "," << y;
    }
  EXPECT_GT(inside, 31 * 47 / 2);
  // The scene is still all there (sky in the middle, the ring's walls), only coarser.
  EXPECT_GT(half.CountInRing(95, 115, Reddish), 300);
  const Color centre = half.At(kW / 2, kH / 2);
  EXPECT_TRUE(centre.b > centre.r + 0.1f);
  size_t changed = 0;
  for (size_t i = 0; i < direct.rgba.size(); ++i) changed += direct.rgba[i] != half.rgba[i] ? 1 : 0;
  EXPECT_GT(changed, direct.rgba.size() / 100) << "the scene was not drawn at half size";

  // Back at full scale without the forced path: straight into the window again.
  drawer_.SetAlwaysOffscreen(false);
  drawer_.resolution().SetFixed(1.0f);
  const Picture again = Draw(world);
  EXPECT_EQ(again.rgba, direct.rgba);
}

// The merged geometry goes through a few stream buffers in turn, each kept from frame to frame:
// a frame that needs more than its buffer holds, or less than it held before, must still draw
// exactly what a renderer drawing it first would.
TEST_F(GlRendererTest, FramesOfChangingSizeDrawWhatAFreshRendererDraws) {
  World world;
  Sample::Scene scene = Sample::Build(world);
  auto show = [&](bool everything) {
    for (size_t i = 1; i < scene.rings.size(); ++i) scene.rings[i]->SetActive(everything);
    scene.stars->gameObject()->SetActive(everything);
    scene.score->SetActive(everything);
  };
  auto firstFrame = [&](bool everything) {
    show(everything);
    Gfx::FrameDrawer fresh;
    EXPECT_TRUE(fresh.Init());
    context_->Bind();
    Ui::Screen::Of(world).SetSize(kW, kH);
    fresh.Draw(world, kW, kH);
    return context_->ReadPixels();
  };
  const std::vector<uint8_t> few = firstFrame(false), all = firstFrame(true);
  ASSERT_NE(few, all);
  // Large and small frames alternate, so that every buffer is filled with both, growing once.
  for (int frame = 0; frame < 8; ++frame) {
    const bool everything = frame % 2 == 0;
    show(everything);
    EXPECT_TRUE(Draw(world).rgba == (everything ? all : few)) << "frame " << frame;
  }
}

}  // namespace
}  // namespace Engine
