#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/World.h"
#include "scenery/FollowUV.h"
#include "scenery/KRVAnimateUVW.h"
#include "scenery/Rotation.h"
#include "scenery/SimpleRotator.h"

using namespace Engine;
using namespace Korvanta;

namespace {
// A quaternion and its negation describe the same rotation, so the absolute dot product is
// compared with 1 instead of the components one by one.
void ExpectSameRotation(const Quat& a, const Quat& b) {
  EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f) << "got " << a.w << "," << a.x << "," << a.y << "," << a.z;
}

struct Decor : testing::Test {
  World world;
  std::shared_ptr<Material> shared = std::make_shared<Material>();
  GameObject* Make(const char* name) {
    GameObject* go = world.CreateObject(name);
    go->AddComponent<MeshRenderer>()->sharedMaterial = shared;
    return go;
  }
};
}  // namespace

TEST_F(Decor, AnimateUVWScrollsOneTexturePerSecondOnItsOwnCopy) {
  GameObject* go = Make("Scroller");
  auto* scroll = go->AddComponent<KRVAnimateUVW>();
  GameObject* other = Make("Other");
  // Four steps of 0.25 s make one second, hence an offset of 1 on both axes.
  world.StepFrames(4, 0.25f);
  EXPECT_EQ(go->GetComponent<Renderer>()->material().mainTextureOffset, Vec2(1, 1));
  EXPECT_EQ(scroll->currentUVW, Vec3(1, 1, 1));
  // Scrolling must not reach the shared asset, or Other would scroll along.
  EXPECT_EQ(shared->mainTextureOffset, Vec2(0, 0));
  EXPECT_EQ(other->GetComponent<Renderer>()->sharedMaterial, shared);
  world.StepFrames(8, 0.25f);
  EXPECT_EQ(go->GetComponent<Renderer>()->material().mainTextureOffset, Vec2(3, 3));  // never wrapped
}

TEST_F(Decor, FollowUVFollowsThePositionSlowedByTheParallax) {
  GameObject* go = Make("Backdrop");
  go->AddComponent<FollowUV>();
  go->transform().SetPosition({4, -6, 10});
  go->transform().SetLocalScale({2, 3, 1});
  world.Step(0.25f);
  // Position over scale gives 4 / 2 = 2 and -6 / 3 = -2; halved by the parallax that is (1, -1).
  EXPECT_EQ(go->GetComponent<Renderer>()->material().mainTextureOffset, Vec2(1, -1));
  go->transform().SetLocalScale({0, 3, 1});  // no scale: the last offset stays
  world.Step(0.25f);
  EXPECT_EQ(go->GetComponent<Renderer>()->material().mainTextureOffset, Vec2(1, -1));
}

TEST_F(Decor, AtTimeScaleZeroNothingScrollsOrSpinsButFollowUVStillWrites) {
  GameObject* scroller = Make("Scroller");
  scroller->AddComponent<KRVAnimateUVW>();
  GameObject* follower = Make("Follower");
  follower->AddComponent<FollowUV>();
  follower->transform().SetPosition({2, 2, 0});
  GameObject* spinner = world.CreateObject("Spinner");
  spinner->AddComponent<SimpleRotator>();
  auto* rotation = spinner->AddComponent<Rotation>();
  rotation->isRotateX = rotation->isRotateZ = true;
  world.time().timeScale = 0;
  world.StepFrames(5, 0.25f);
  EXPECT_EQ(scroller->GetComponent<Renderer>()->material().mainTextureOffset, Vec2(0, 0));
  // The offset comes from the position, not from elapsed time: 2 halved is 1.
  EXPECT_EQ(follower->GetComponent<Renderer>()->material().mainTextureOffset, Vec2(1, 1));
  ExpectSameRotation(spinner->transform().rotation(), Math::Identity());
}

TEST_F(Decor, SimpleRotatorTurnsAboutTheWorldVertical) {
  GameObject* go = world.CreateObject("Tilted");
  go->transform().SetRotation(Math::Euler(90, 0, 0));
  go->AddComponent<SimpleRotator>()->speed = 40;
  world.StepFrames(9, 0.25f);  // 90 degrees
  // The turn stands on the left of the product, so it is about the world's axis; on the right it
  // would be about the tilted object's own.
  ExpectSameRotation(go->transform().rotation(), Math::AngleAxis(90, {0, 1, 0}) * Math::Euler(90, 0, 0));
}

TEST_F(Decor, RotationTurnsAboutItsOwnAxesInOrder) {
  struct Case {
    bool x, y, z;
  } cases[] = {
      {false, false, false}, {true, false, false}, {true, true, false}, {false, true, true}, {true, true, true}};
  for (const auto& c : cases) {
    GameObject* go = world.CreateObject("Spinner");
    const Quat start = Math::Euler(10, 20, 30);
    go->transform().SetRotation(start);
    auto* r = go->AddComponent<Rotation>();
    r->m_Speed = 120;
    r->isRotateX = c.x, r->isRotateY = c.y, r->isRotateZ = c.z;
    world.Step(0.25f);  // 30 degrees about each chosen axis
    Quat want = start;
    // Each turn is multiplied on the right, so a later axis is one already turned by those before
    // it, and the order x, y, z matters.
    if (c.x) want = want * Math::AngleAxis(30, {1, 0, 0});
    if (c.y) want = want * Math::AngleAxis(30, {0, 1, 0});
    if (c.z) want = want * Math::AngleAxis(30, {0, 0, 1});
    SCOPED_TRACE(testing::Message() << c.x << c.y << c.z);
    ExpectSameRotation(go->transform().rotation(), want);
    world.Destroy(go);
    world.Step(0);
  }
}
