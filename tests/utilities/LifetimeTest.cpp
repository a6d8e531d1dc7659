#include <gtest/gtest.h>

#include "core/Tags.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/World.h"
#include "utilities/KRVDestroyAfterDistance.h"
#include "utilities/KRVRemoveAfterTime.h"

using namespace Engine;
using namespace Korvanta;

namespace {
AnimationClipPtr Fade(float length) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "Fade";
  clip->length = length;
  return clip;
}
}  // namespace

TEST(RemoveAfterTime, DefaultsRemoveTheObjectTenSecondsAfterItStarts) {
  World world;
  GameObject* go = world.CreateObject("Spark");
  go->AddComponent<KRVRemoveAfterTime>();
  auto alive = go->aliveToken();
  world.StepFrames(79, 0.125f);  // the component starts in the first frame, at 0.125 s
  EXPECT_FALSE(alive.expired());
  world.Step(0.125f);
  EXPECT_FALSE(alive.expired());
  world.Step(0.125f);
  EXPECT_TRUE(alive.expired());
}

TEST(RemoveAfterTime, TheClosingClipEndsWhenTheObjectGoes) {
  World world;
  GameObject* go = world.CreateObject("Spark");
  auto* player = go->AddComponent<ClipPlayer>();
  player->AddClip(Fade(2), "Fade");  // already there: not added again
  auto* remove = go->AddComponent<KRVRemoveAfterTime>();
  remove->removeAnimation = Fade(2);
  auto alive = go->aliveToken();
  world.Step(0.125f);
  EXPECT_FLOAT_EQ(remove->removeAfterTime, 8);
  EXPECT_EQ(player->ClipCount(), 1u);
  world.StepFrames(63, 0.125f);  // 8.0 s
  EXPECT_EQ(player->playingName(), "");
  world.Step(0.125f);
  EXPECT_EQ(player->playingName(), "Fade");
  world.StepFrames(15, 0.125f);
  EXPECT_FALSE(alive.expired());
  world.Step(0.125f);
  EXPECT_TRUE(alive.expired());
}

TEST(RemoveAfterTime, AddsTheClipAndAPlayerWhenMissingAndALongClipStartsAtOnce) {
  World world;
  GameObject* go = world.CreateObject("Spark");
  auto* remove = go->AddComponent<KRVRemoveAfterTime>();
  remove->removeAfterTime = 1;
  remove->removeAnimation = Fade(3);
  world.Step(0.125f);
  auto* player = go->GetComponent<ClipPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->HasClip("Fade"));
  // 1 - 3 leaves a negative delay, which has to mean "at once" and not "never".
  EXPECT_FLOAT_EQ(remove->removeAfterTime, -2);
  world.Step(0.125f);
  EXPECT_EQ(player->playingName(), "Fade");
}

TEST(RemoveAfterTime, KeepBetweenScenesSurvivesALoad) {
  World world;
  world.RegisterScene("A", [](World& w) {
    w.CreateObject("Keeper")->AddComponent<KRVRemoveAfterTime>()->keepBetweenScenes = true;
    w.CreateObject("Plain")->AddComponent<KRVRemoveAfterTime>();
  });
  world.RegisterScene("B", [](World& w) { w.CreateObject("Other"); });
  world.LoadSceneNow("A");
  world.Step(0.125f);
  world.LoadScene("B");
  world.Step(0.125f);
  // Only 0.25 s have passed, far less than the default ten, so Plain went with its scene and not
  // by its timer.
  EXPECT_NE(world.Find("Keeper"), nullptr);
  EXPECT_EQ(world.Find("Plain"), nullptr);
}

namespace {
struct Distance : testing::Test {
  World world;
  GameObject* camera = nullptr;
  void SetUp() override {
    camera = world.CreateObject("Main Camera");
    camera->SetTag(Tags::MainCamera);
    camera->AddComponent<Camera>();
  }
  std::weak_ptr<void> Place(float z, float distance = 10, float checkTime = 5) {
    World::BuildScope scope(world);
    GameObject* go = world.CreateObject("Wall");
    go->transform().SetPosition({3, 4, z});
    auto* d = go->AddComponent<KRVDestroyAfterDistance>();
    d->destroyAfterDistance = distance;
    d->checkTime = checkTime;
    return go->aliveToken();
  }
};
}  // namespace

TEST_F(Distance, DestroysOnlyWhatFellFurtherBehindThanTheDistanceAtACheck) {
  camera->transform().SetPosition({0, 0, 100});
  // With the camera at 100 this wall is exactly 10 behind and stays; the next is 10.01 behind and
  // goes.
  auto exactly = Place(90);
  auto beyond = Place(89.99f);
  auto ahead = Place(5000);
  world.StepFrames(40, 0.125f);  // checks begin 5 s after the start, which was at 0.125 s
  EXPECT_FALSE(beyond.expired());
  world.Step(0.125f);
  EXPECT_FALSE(exactly.expired());
  EXPECT_TRUE(beyond.expired());
  EXPECT_FALSE(ahead.expired());
  camera->transform().SetPosition({0, 0, 4000});
  world.StepFrames(80, 0.125f);
  EXPECT_FALSE(ahead.expired());  // ahead of the camera, however far
  EXPECT_TRUE(exactly.expired());
}

TEST_F(Distance, FallingBehindBetweenChecksWaitsForTheNextCheck) {
  auto wall = Place(0);
  world.StepFrames(41, 0.125f);  // first check: still level with the camera
  camera->transform().SetPosition({0, 0, 50});
  // Checks come at 5.125 s and 10.125 s. These frames end at 10.0 s, so the wall is 50 behind but
  // not yet looked at.
  world.StepFrames(39, 0.125f);
  EXPECT_FALSE(wall.expired());
  world.Step(0.125f);
  EXPECT_TRUE(wall.expired());
}

TEST_F(Distance, ZeroCheckTimeChecksEveryFrame) {
  auto wall = Place(0, 10, 0);
  world.Step(0.125f);
  camera->transform().SetPosition({0, 0, 11});
  world.StepFrames(2, 0.125f);
  EXPECT_TRUE(wall.expired());
}
