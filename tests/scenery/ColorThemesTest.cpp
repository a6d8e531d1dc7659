#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/World.h"
#include "scenery/ColorManager.h"
#include "scenery/KRVAnimateColors.h"
#include "scenery/RandomColor.h"

using namespace Engine;
using Korvanta::ColorManager;
using Korvanta::KRVAnimateColors;
using Korvanta::RandomColor;

namespace {
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};

// Red is 0.1 * i * k, where i is the theme and k marks the list, so theme 2 has red 0.2, 0.4 and
// 0.6 in the three lists. In theme 0 red is 0 whatever k is, so a mix-up between the lists shows
// only from theme 1 on.
Color Shade(int i, float k) { return Color(0.1f * static_cast<float>(i) * k, 0.2f, 0.3f, 1); }

struct Themes {
  World w;
  ColorManager* cm;
  Camera* cam;
  SpriteRenderer* sprite;
  MeshRenderer *wallA, *wallB;
  Themes() {
    World::BuildScope scope(w);
    auto* go = w.CreateObject("Colors");
    cm = go->AddComponent<ColorManager>();
    for (int i = 0; i < 3; ++i) {
      cm->BackgroundColors.push_back(Shade(i, 1));
      cm->SphereColor.push_back(Shade(i, 2));
      cm->ObstacleColor.push_back(Shade(i, 3));
    }
    cm->SectionMaterial = std::make_shared<Material>();
    cm->ObstacleMaterial = std::make_shared<Material>();
    cam = w.CreateObject("Camera")->AddComponent<Camera>();
    cm->MainCamera = cam;
    sprite = w.CreateObject("Backdrop")->AddComponent<SpriteRenderer>();
    cm->GradientMaterial = sprite;
    wallA = w.CreateObject("WallA")->AddComponent<MeshRenderer>();
    // The wall holds the same material pointer as the manager, so recolouring that material
    // changes the wall without the manager knowing about it.
    wallA->sharedMaterial = cm->ObstacleMaterial;
  }
  // Takes an index already wrapped to 0..2. Fog and camera must both show the background list, and
  // the section material and the sprite must both show the sphere list.
  void Expect(int theme) {
    EXPECT_EQ(w.renderSettings().fogColor, Shade(theme, 1));
    EXPECT_EQ(cam->backgroundColor, Shade(theme, 1));
    EXPECT_EQ(cm->SectionMaterial->color, Shade(theme, 2));
    EXPECT_EQ(cm->ObstacleMaterial->color, Shade(theme, 3));
    EXPECT_EQ(sprite->color, Shade(theme, 2));
  }
};
}  // namespace

TEST(ColorManager, ShowsTheFirstThemeThenCyclesWithoutWrappingTheCount) {
  Themes t;
  t.w.Step(0.02f);
  t.Expect(0);
  // The theme is the count modulo three: counts 1, 2, 3 and 4 give themes 1, 2, 0 and 1, while
  // colorIndex itself keeps growing.
  int expectedTheme[] = {1, 2, 0, 1};
  for (int i = 0; i < 4; ++i) {
    t.cm->NextColor();
    EXPECT_EQ(t.cm->colorIndex, i + 1);
    t.Expect(expectedTheme[i]);
  }
}

TEST(ColorManager, RingsAlreadyThereAndRingsSpawnedLaterShowTheSameColours) {
  Themes t;
  t.w.Step(0.02f);
  t.cm->NextColor();
  // Created after the manager has started and changed theme once. It is linked to the manager only
  // through the shared material, and that must be enough for the next change to reach it.
  auto* later = t.w.CreateObject("WallB")->AddComponent<MeshRenderer>();
  later->sharedMaterial = t.cm->ObstacleMaterial;
  t.cm->NextColor();
  EXPECT_EQ(t.wallA->drawnMaterial()->color, Shade(2, 3));
  EXPECT_EQ(later->drawnMaterial()->color, Shade(2, 3));
}

TEST(ColorManager, StartsOnTheScenesIndex) {
  Themes t;
  // Has to be set before the first frame, which shows the theme at this index. The next change
  // makes the count 3, which is theme 0 again.
  t.cm->colorIndex = 2;
  t.w.Step(0.02f);
  t.Expect(2);
  t.cm->NextColor();
  t.Expect(0);
}

namespace {
struct Animated {
  World w;
  GameObject* go;
  KRVAnimateColors* anim;
  explicit Animated(bool withText = false) {
    World::BuildScope scope(w);
    go = w.CreateObject("Animated");
    go->AddComponent<MeshRenderer>()->sharedMaterial = std::make_shared<Material>();
    go->AddComponent<SpriteRenderer>();
    if (withText) go->AddComponent<TextMesh>();
    anim = go->AddComponent<KRVAnimateColors>();
    anim->colorList = {kRed, kGreen, kBlue};
    // A random start would make the index unpredictable; with it off, the first step goes from
    // entry 0 to entry 1.
    anim->randomStartColor = false;
  }
  Color Mesh() const { return go->GetComponent<MeshRenderer>()->drawnMaterial()->color; }
};
void ExpectNear(const Color& a, const Color& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.r, b.r, eps);
  EXPECT_NEAR(a.g, b.g, eps);
  EXPECT_NEAR(a.b, b.b, eps);
  EXPECT_NEAR(a.a, b.a, eps);
}
}  // namespace

TEST(KRVAnimateColors, SetColorColoursSpriteAndMeshButKeepsTheIndex) {
  Animated a;
  a.w.Step(0.02f);
  // Paints entry 2 without making it the current one, so the colour on screen and colorIndex can
  // disagree afterwards.
  a.anim->SetColor(2);
  EXPECT_EQ(a.go->GetComponent<SpriteRenderer>()->color, kBlue);
  EXPECT_EQ(a.Mesh(), kBlue);
  EXPECT_EQ(a.anim->colorIndex, 1);  // the first frame stepped from 0
}

TEST(KRVAnimateColors, ZeroChangeTimeNeverStepsButTheMeshStillFades) {
  Animated a;
  // A change time of 0 switches the timer off, so entry 1 stays the fade target for the whole
  // test.
  a.anim->changeTime = 0;
  a.anim->colorIndex = 1;
  a.anim->changeSpeed = 2;
  a.w.Step(0.02f);
  a.anim->SetColor(0);  // start from red, fade towards green
  a.w.StepSeconds(5);
  EXPECT_EQ(a.anim->colorIndex, 1);
  // Compared with a tolerance because a gradual fade may end slightly short of its target.
  ExpectNear(a.Mesh(), kGreen);
}

TEST(KRVAnimateColors, StepsOnTheTimerAndStopsOnTheLastEntryWhenNotLooping) {
  Animated a;
  a.anim->changeTime = 0.5f;
  a.anim->isLooping = false;
  a.anim->changeSpeed = 1000;  // every frame jumps to the target
  std::vector<int> seen;
  for (int i = 0; i < 120; ++i) {
    a.w.Step(1.0f / 60);
    // Records the index only when it differs from the last one, so the list holds the order of
    // entries and not the number of frames spent on each. The 120 frames last 2 s, four change
    // times, which leaves room for a wrong wrap to entry 0 to show up.
    if (seen.empty() || seen.back() != a.anim->colorIndex) seen.push_back(a.anim->colorIndex);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));  // the first frame steps at once
  EXPECT_EQ(a.Mesh(), kBlue);
}

TEST(KRVAnimateColors, LoopsBackToTheFirstEntry) {
  Animated a;
  a.anim->changeTime = 0.1f;
  std::vector<int> seen;
  for (int i = 0; i < 60; ++i) {
    a.w.Step(1.0f / 60);
    if (seen.empty() || seen.back() != a.anim->colorIndex) seen.push_back(a.anim->colorIndex);
  }
  // The 60 frames cover ten change times, more than the four entries needed. The assertion stops
  // the test before begin() + 4 could run past the end of a shorter list.
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 4), (std::vector<int>{1, 2, 0, 1}));
}

TEST(KRVAnimateColors, PausedObjectShowsItsEntryExactlyEveryFrame) {
  Animated a(true);
  a.anim->colorIndex = 2;
  a.anim->isPaused = true;
  a.w.Step(0.02f);
  for (int i = 0; i < 10; ++i) {
    a.w.Step(0.02f);
    EXPECT_EQ(a.Mesh(), kBlue);
    EXPECT_EQ(a.go->GetComponent<SpriteRenderer>()->color, kBlue);
    EXPECT_EQ(a.go->GetComponent<TextMesh>()->color, kBlue);
  }
  EXPECT_EQ(a.anim->colorIndex, 2);
  a.go->SendMessage("Pause", Engine::MessageArg::Number(0));
  a.w.Step(0.02f);
  EXPECT_EQ(a.anim->colorIndex, 0);
}

TEST(KRVAnimateColors, FastFadeJumpsStraightToTheTarget) {
  Animated a;
  // With the timer off the index stays at 1, so the single frame below tests the fade alone.
  a.anim->changeTime = 0;
  a.anim->changeSpeed = 50;  // 50 x 0.02 s = 1
  a.anim->colorIndex = 1;
  a.w.Step(0.02f);
  EXPECT_EQ(a.Mesh(), kGreen);
}

TEST(KRVAnimateColors, RandomStartPicksEveryEntry) {
  std::set<int> starts;
  // Each seed gets a fresh world and one starting pick. If four entries are equally likely, the
  // chance that 40 picks miss one of them is about 4 * 0.75^40, or 0.00004.
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    World w(seed);
    auto* anim = w.CreateObject("A")->AddComponent<KRVAnimateColors>();
    anim->colorList = {kRed, kGreen, kBlue, kGrey};
    // Keeps the timer from moving the index in the first frame, so the value read is the starting
    // pick itself.
    anim->changeTime = 0;
    w.Step(0.02f);
    starts.insert(anim->colorIndex);
  }
  EXPECT_EQ(starts, (std::set<int>{0, 1, 2, 3}));
}

TEST(RandomColor, GivesEachChildItsOwnColourAndLeavesTheMaterialShared) {
  World w(7);
  auto shared = std::make_shared<Material>();
  shared->color = kGrey;
  std::vector<MeshRenderer*> kids;
  {
    World::BuildScope scope(w);
    auto* parent = w.CreateObject("Rocks");
    parent->AddComponent<RandomColor>();
    for (int i = 0; i < 4; ++i) {
      auto* r = w.CreateObject("Rock", parent)->AddComponent<MeshRenderer>();
      r->sharedMaterial = shared;
      kids.push_back(r);
    }
  }
  w.Step(0.02f);
  std::set<std::tuple<float, float, float>> colours;
  for (auto* r : kids) {
    ASSERT_TRUE(r->hasPropertyBlock);
    // The names are lookup keys and must match the component's spelling letter for letter; the
    // assertion below guards the pointers before they are dereferenced.
    const Color* main = r->propertyBlock.GetColor("_MainColor");
    const Color* ambient = r->propertyBlock.GetColor("_AmbinetColor");
    ASSERT_TRUE(main && ambient);
    EXPECT_EQ(*main, *ambient);
    EXPECT_EQ(main->a, 1);
    colours.insert({main->r, main->g, main->b});
    EXPECT_EQ(r->sharedMaterial, shared);
  }
  // A set drops duplicates, so a size of four proves that no two children share a colour. The
  // material stays grey because the colours live in each renderer's property block.
  EXPECT_EQ(colours.size(), 4u);
  EXPECT_EQ(shared->color, kGrey);
}
