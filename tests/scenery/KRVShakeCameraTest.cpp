#include <gtest/gtest.h>

#include "core/Tags.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/World.h"
#include "scenery/KRVShakeCamera.h"

using namespace Engine;
using Korvanta::KRVShakeCamera;

namespace {
struct Shake : testing::Test {
  World world{11};
  GameObject* camera = nullptr;
  KRVShakeCamera* shake = nullptr;
  const Vec3 rest{1, 2, 3};

  void Build(bool playOnAwake, Vec3 strength = {0.5f, 0.25f, 1}, float delay = 0) {
    World::BuildScope scope(world);
    camera = world.CreateObject("Main Camera");
    camera->SetTag(Engine::Tags::MainCamera);
    camera->AddComponent<Camera>();
    camera->transform().SetPosition(rest);
    shake = world.CreateObject("Shaker")->AddComponent<KRVShakeCamera>();
    shake->strength = strength;
    shake->playOnAwake = playOnAwake;
    shake->delay = delay;
  }
  Vec3 At() const { return camera->transform().position(); }
};
}  // namespace

TEST_F(Shake, ShakesForItsTimeWithDecayThenReturnsToRest) {
  Build(false);
  world.Step(0.125f);
  EXPECT_EQ(shake->cameraOrigin, rest);
  EXPECT_EQ(shake->shakeTimeDefault, 1);
  shake->gameObject()->SendMessage("StartShake");
  EXPECT_TRUE(shake->isShaking);
  // The step 0.125 is exact in binary, so eight of them add up to exactly one second and no
  // rounding adds or drops a frame.
  for (int frame = 1; frame <= 8; ++frame) {  // eight frames of 0.125 s: one second
    world.Step(0.125f);
    EXPECT_NE(At(), rest) << frame;
    // The first frame shakes at full strength and each later one at 0.8 of the one before: the X
    // limit is 0.5, then 0.4, then 0.32.
    EXPECT_LE(std::fabs(At().x - rest.x), 0.5f * std::pow(0.8f, frame - 1) + 1e-6f);
    EXPECT_LE(std::fabs(At().y - rest.y), 0.25f * std::pow(0.8f, frame - 1) + 1e-6f);
    EXPECT_EQ(At().z, rest.z);
  }
  EXPECT_NEAR(shake->strength.z, std::pow(0.8f, 8), 1e-6f);  // Z decays too, never moving the camera
  // The ninth frame finds the time used up and does the return to rest.
  world.Step(0.125f);
  EXPECT_EQ(At(), rest);
  EXPECT_FALSE(shake->isShaking);
  EXPECT_EQ(shake->shakeTime, 0);
}

TEST_F(Shake, ZeroStrengthHoldsTheCameraAtRest) {
  Build(false, {0, 0, 0});
  world.Step(0.125f);
  shake->StartShake();
  for (int frame = 0; frame < 10; ++frame) {
    world.Step(0.125f);
    EXPECT_EQ(At(), rest);
  }
  EXPECT_TRUE(shake->isShaking);  // already at rest: nothing to put back, so it stays "shaking"
}

TEST_F(Shake, StartShakeDuringAShakeStartsOverAtFullStrength) {
  Build(false);
  world.Step(0.125f);
  shake->StartShake();
  // Three frames bring X down to 0.5 * 0.512 = 0.256, so the restart has something to restore.
  world.StepFrames(3, 0.125f);
  EXPECT_LT(shake->strength.x, 0.5f);
  shake->gameObject()->SendMessage("StartShake");
  EXPECT_EQ(shake->strength, Vec3(0.5f, 0.25f, 1));
  EXPECT_EQ(shake->shakeTime, 1);
}

TEST_F(Shake, PlaysOnAwakeAfterItsDelayAndOnlyThen) {
  Build(true, {0.5f, 0.25f, 1}, 0.5f);
  // Four frames add up to exactly the 0.5 s delay, and the shake has not begun by then; the two
  // further frames take it past the delay.
  world.StepFrames(4, 0.125f);
  EXPECT_FALSE(shake->isShaking);
  EXPECT_EQ(At(), rest);
  world.StepFrames(2, 0.125f);
  EXPECT_TRUE(shake->isShaking);
}

TEST_F(Shake, WithoutPlayOnAwakeNeverShakesByItself) {
  Build(false);
  world.StepFrames(40, 0.125f);
  EXPECT_FALSE(shake->isShaking);
  EXPECT_EQ(At(), rest);
}

TEST_F(Shake, KeepsTheCamerasOwnZWhileItFliesOn) {
  Build(false);
  world.Step(0.125f);
  shake->StartShake();
  for (int frame = 1; frame <= 9; ++frame) {
    // Something else moves the camera forward during the shake. Shaking and returning may write
    // only X and Y, or the Z distance flown would be lost.
    camera->transform().SetPosition(At() + Vec3(0, 0, 5));
    world.Step(0.125f);
    EXPECT_EQ(At().z, rest.z + 5 * frame);
  }
  EXPECT_EQ(At(), Vec3(rest.x, rest.y, rest.z + 45));
  EXPECT_FALSE(shake->isShaking);
}

TEST_F(Shake, AtTimeScaleZeroTheCountStopsButTheStrengthDecays) {
  Build(false);
  world.Step(0.125f);
  shake->StartShake();
  world.time().timeScale = 0;
  world.StepFrames(5, 0.125f);
  EXPECT_EQ(shake->shakeTime, 1);
  // The decay is counted per frame, not per second, so five frames at time scale 0 still give 0.5
  // * 0.8^5 = 0.16384.
  EXPECT_NEAR(shake->strength.x, 0.5f * std::pow(0.8f, 5), 1e-6f);
}
