#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/World.h"

using namespace Engine;

namespace {
// Angles compare modulo 360, so that 359.9999 and 0 are the same reading.
float AngleGap(float a, float b) {
  float d = std::fmod(std::abs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}
bool SameTurn(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }
}  // namespace

TEST(Euler, AppliesZThenXThenYAboutTheWorldAxes) {
  Vec3 angles(30, 45, 60);
  Quat expected = Math::AngleAxis(45, {0, 1, 0}) * Math::AngleAxis(30, {1, 0, 0}) * Math::AngleAxis(60, {0, 0, 1});
  EXPECT_TRUE(SameTurn(Math::Euler(angles), expected));
  Vec3 f = Math::Euler(0, 90, 0) * Vec3(0, 0, 1);  // a turn of +90 about Y takes forward to +X
  EXPECT_NEAR(glm::distance(f, Vec3(1, 0, 0)), 0, 1e-5);
}

TEST(Euler, ReadsBackWithinZeroTo360) {
  struct Case {
    Vec3 in, out;
  } cases[] = {
      {{0, 0, 450}, {0, 0, 90}},         {{0, 0, -10}, {0, 0, 350}},   {{0, 0, 360}, {0, 0, 0}},
      {{-90, 0, 0}, {270, 0, 0}},        {{10, 20, 30}, {10, 20, 30}}, {{350, 200, 10}, {350, 200, 10}},
      {{0, -720.5f, 0}, {0, 359.5f, 0}}, {{180, 0, 0}, {0, 180, 180}},  // the same orientation, told the engine's way
      {{90, 30, 0}, {90, 30, 0}},                                       // straight up: the turn about Z folds into Y
      {{90, 30, 20}, {90, 10, 0}},
  };
  for (auto& c : cases) {
    Vec3 e = Math::EulerAngles(Math::Euler(c.in));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0) << c.in[i];
      EXPECT_LT(e[i], 360) << c.in[i];
      EXPECT_LT(AngleGap(e[i], c.out[i]), 2e-2f)
          << "axis " << i << " of (" << c.in.x << ", " << c.in.y << ", " << c.in.z << ") read " << e[i];
    }
    EXPECT_TRUE(SameTurn(Math::Euler(e), Math::Euler(c.in)));
  }
}

// A ring's turn is read on its own every frame; a seeded flight depends on it being the full
// reading's to the bit, at the poles too (where the turn about Z folds into Y and reads 0).
TEST(Euler, TheTurnAboutZAloneIsTheFullReadingsToTheBit) {
  auto bits = [](float v) {
    uint32_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  std::vector<Quat> turns = {Math::Identity(),       Math::Euler(90, 30, 20),   Math::Euler(-90, 0, 45),
                             Math::Euler(0, 0, 360), Math::Euler(0, 0, -1e-4f), Math::Euler(89.9f, 0, 30),
                             Quat(2, 0, 0, 2)};  // not unit
  std::mt19937 random(3);
  std::uniform_real_distribution<float> angle(-720, 720);
  for (int i = 0; i < 2000; ++i) turns.push_back(Math::Euler(angle(random), angle(random), angle(random)));
  for (int i = 0; i < 200; ++i) turns.push_back(Math::Euler(angle(random), 0, 0) * Math::Euler(0, 0, angle(random)));
  for (const Quat& q : turns)
    ASSERT_EQ(bits(Math::EulerAngleZ(q)), bits(Math::EulerAngles(q).z))
        << "(" << q.w << ", " << q.x << ", " << q.y << ", " << q.z << ")";
}

TEST(Transform, TurnsAccumulateAndReadInTheEngineConvention) {
  World w;
  auto* parent = w.CreateObject("parent");
  auto* go = w.CreateObject("plane", parent);
  auto& t = go->transform();
  t.Rotate({0, 0, 1}, 450);
  EXPECT_NEAR(t.eulerAngles().z, 90, 1e-3);
  t.Rotate({0, 0, 1}, -100);
  EXPECT_NEAR(t.eulerAngles().z, 350, 1e-3);
  parent->transform().SetPosition({0, 0, 5});
  parent->transform().SetEulerAngles({0, 90, 0});
  t.SetLocalPosition({0, 0, 1});
  EXPECT_NEAR(glm::distance(t.position(), Vec3(1, 0, 5)), 0, 1e-5);  // local offsets turn with the parent
  t.SetPosition({0, 0, 0});
  EXPECT_NEAR(glm::distance(t.localPosition(), Vec3(5, 0, 0)), 0, 1e-5);
  // Round a point: a quarter turn about +Z moves (1,0,0) to (0,1,0) and turns the object too.
  auto* orbit = w.CreateObject("orbit");
  orbit->transform().SetPosition({1, 0, 0});
  orbit->transform().RotateAround({0, 0, 0}, {0, 0, 1}, 90);
  EXPECT_NEAR(glm::distance(orbit->transform().position(), Vec3(0, 1, 0)), 0, 1e-5);
  EXPECT_NEAR(orbit->transform().eulerAngles().z, 90, 1e-3);
}

TEST(Slerp, TakesTheShorterArcAndClampsT) {
  Quat a = Math::Euler(0, 0, 10);
  Quat b = -Math::Euler(0, 0, 350);  // the same turn as -10, with the sign flipped
  EXPECT_NEAR(Math::EulerAngles(Math::Slerp(a, b, 0.5f)).z, 0, 1e-3);
  EXPECT_TRUE(SameTurn(Math::Slerp(a, b, 2), b));
  EXPECT_TRUE(SameTurn(Math::Slerp(a, b, -1), a));
}

// The world pose is kept between reads: each change below, to the object or to any parent,
// made after a read, must show in the next read exactly as in a chain built afresh.
TEST(Transform, AWorldPoseReadBeforeAChangeUpTheChainIsNeverStale) {
  struct Case {
    const char* name;
    void (*change)(World& w, GameObject* top, GameObject* middle, GameObject* leaf);
  };
  const Case cases[] = {
      {"the top moves",
       [](World&, GameObject* top, GameObject*, GameObject*) {
         top->transform().SetPosition({3, 0, 0});
       }},
      {"the middle turns",
       [](World&, GameObject*, GameObject* middle, GameObject*) {
         middle->transform().Rotate({0, 1, 0}, 30);
       }},
      {"the top turns in the world",
       [](World&, GameObject* top, GameObject*, GameObject*) {
         top->transform().Rotate({1, 0, 0}, 45, Space::World);
       }},
      {"the top grows",
       [](World&, GameObject* top, GameObject*, GameObject*) {
         top->transform().SetLocalScale({2, 3, 4});
       }},
      {"the leaf moves",
       [](World&, GameObject*, GameObject*, GameObject* leaf) {
         leaf->transform().SetLocalPosition({-2, 5, 1});
       }},
      {"the leaf turns in itself",
       [](World&, GameObject*, GameObject*, GameObject* leaf) {
         leaf->transform().Rotate({0, 1, 0}, 20);
       }},
      {"the leaf grows",
       [](World&, GameObject*, GameObject*, GameObject* leaf) {
         leaf->transform().SetLocalScale({3, 1, 2});
       }},
      {"the leaf moves round a point",
       [](World&, GameObject*, GameObject*, GameObject* leaf) {
         leaf->transform().RotateAround({0, 0, 0}, {0, 0, 1}, 90);
       }},
      {"the middle goes to the root",
       [](World&, GameObject*, GameObject* middle, GameObject*) { middle->SetParent(nullptr, false); }},
      {"the middle goes under a new object",
       [](World& w, GameObject*, GameObject* middle, GameObject*) {
         auto* other = w.CreateObject("other");
         other->transform().SetPosition({0, -7, 0});
         other->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
         middle->SetParent(other, false);
       }},
  };
  auto build = [](World& w, GameObject*& top, GameObject*& middle, GameObject*& leaf) {
    top = w.CreateObject("top");
    top->transform().SetPosition({1, 2, 3});
    top->transform().SetEulerAngles({10, 20, 30});
    middle = w.CreateObject("middle", top);
    middle->transform().SetLocalPosition({0, 1, 0});
    middle->transform().SetLocalScale({1, 2, 1});
    leaf = w.CreateObject("leaf", middle);
    leaf->transform().SetLocalPosition({4, 0, 0});
    leaf->transform().SetLocalEulerAngles({0, 0, 15});
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World read, fresh;
    GameObject *t1, *m1, *l1, *t2, *m2, *l2;
    build(read, t1, m1, l1);
    build(fresh, t2, m2, l2);
    (void)l1->transform().position();  // read, so that the pose is kept
    (void)l1->transform().TransformPoint({1, 1, 1});
    (void)l1->transform().rotation();
    (void)l1->transform().lossyScale();
    c.change(read, t1, m1, l1);
    c.change(fresh, t2, m2, l2);
    EXPECT_EQ(l1->transform().position(), l2->transform().position());
    EXPECT_EQ(l1->transform().rotation(), l2->transform().rotation());
    EXPECT_EQ(l1->transform().lossyScale(), l2->transform().lossyScale());
    EXPECT_EQ(l1->transform().TransformPoint({1, 1, 1}), l2->transform().TransformPoint({1, 1, 1}));
  }
}
