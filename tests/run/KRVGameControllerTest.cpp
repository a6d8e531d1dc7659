#include <gtest/gtest.h>

#include <cmath>

#include "RunFixture.h"
#include "engine/Input.h"
#include "run/KRVGameController.h"
#include "run/MoveController.h"

using Engine::ProgressionStatus;
using Korvanta::KRVGameController;
using RunTest::TestRun;

namespace {
void Drag(TestRun& r, float axis) {
  r.world->input().SetSensitivity(1);
  r.world->input().AddPointerDelta(axis);
  Korvanta::MoveController::Move(*r.world).Invoke();
  r.world->input().EndFrame();
}
}  // namespace

TEST(KRVGameController, StartsInTheMenuAndOnStartBeginsARun) {
  TestRun r;
  r.Step();
  EXPECT_TRUE(KRVGameController::isPaused(*r.world));
  EXPECT_FLOAT_EQ(r.gc->currentGap, r.gc->sectionGap);
  auto* planes = r.gc->playerObject->Find("Planes");
  EXPECT_EQ(r.gc->playerObject->parent()->name(), "StartPosition");
  EXPECT_EQ(r.gc->planePrefab, planes->Find("PlanePrefab"));
  EXPECT_EQ(r.gc->PLAYER_Anim, planes->GetComponent<Engine::Animator>());
  EXPECT_EQ(r.gc->playerEffects, r.gc->playerObject->Find("Effects/RegularEffect"));

  r.world->time().timeScale = 0.5f;
  r.gc->OnStart();
  EXPECT_FALSE(KRVGameController::isPaused(*r.world));
  EXPECT_FLOAT_EQ(r.world->time().timeScale, 1);
  EXPECT_TRUE(r.touchZone->activeSelf());
  EXPECT_EQ(r.gc->PLAYER_Anim->TriggerCount("START"), 1);
  ASSERT_EQ(r.world->audio().log.size(), 1u);
  EXPECT_EQ(r.world->audio().log[0].clip, "start");
  EXPECT_EQ(r.calls.progressions, std::vector<ProgressionStatus>{ProgressionStatus::Start});
}

TEST(KRVGameController, SpeedEasesTowardsTheTargetAndTheRigFliesForward) {
  TestRun r;
  r.Step();
  r.gc->moveSpeed = 0;
  r.gc->OnStart();
  struct Case {
    int steps;
  } cases[] = {{1}, {49}, {450}};
  int total = 0;
  double z = 0, speed = 0;
  for (auto c : cases) {
    for (int i = 0; i < c.steps; ++i) {
      // Each step closes 0.02 * 0.25 = 0.5% of the gap to 5: the first gives a speed of 0.025. The
      // position then moves by the new speed, 0.0005, so the order of these two lines matters.
      speed += (5 - speed) * (0.02 * 0.25);
      z += 0.02 * speed;
    }
    total += c.steps;
    r.Step(c.steps);
    EXPECT_NEAR(r.gc->moveSpeed, speed, 1e-4) << total;
    EXPECT_NEAR(r.rig->transform().position().z, z, 1e-3) << total;
  }
  // The same easing in closed form, as a check on the loop: after 500 steps 0.995^500, about 8%,
  // of the gap is left, so the speed is about 4.59.
  EXPECT_NEAR(r.gc->moveSpeed, 5 * (1 - std::pow(1 - 0.005, 500)), 1e-3);
}

TEST(KRVGameController, RollsTowardsTheDragTargetByEachMovement) {
  TestRun r;
  r.Step();
  r.gc->OnStart();
  r.Step(20);
  // The target stays empty until the first drag, which is how the controller knows to leave the
  // roll alone.
  EXPECT_FALSE(r.gc->target.has_value());
  EXPECT_NEAR(r.RigRoll(), 0, 1e-4);  // no drag yet: no roll

  struct Case {
    float axis, delta;
  } inputs[] = {{10, 150}, {-2, -70}, {0.5f, 17.5f}, {-100, -150}};
  for (auto c : inputs) {
    // Each check is relative to this angle. The rolls end at 150, 80, 97.5 and -52.5, all within
    // half a turn of level, so plain differences need no unwrapping.
    float before = r.RigRoll();
    Drag(r, c.axis);
    EXPECT_FLOAT_EQ(r.gc->delta, c.delta);
    r.Step();
    EXPECT_NEAR(r.RigRoll() - before, 0.08f * c.delta, 0.05f) << c.axis;  // 8% of the way per step
    // Long enough for the remainder to vanish, so the next movement starts with nothing left over
    // from this one.
    r.Step(300);
    EXPECT_NEAR(r.RigRoll(), before + c.delta, 0.05f) << c.axis;
    // The camera is held at a roll of one degree, whatever the rig does.
    Engine::Vec3 cam = r.camera->transform().eulerAngles();
    EXPECT_NEAR(cam.x, 0, 1e-3);
    EXPECT_NEAR(cam.y, 0, 1e-3);
    EXPECT_NEAR(cam.z, 1, 1e-3);
  }
}

TEST(KRVGameController, MovementsAddUpToTheDistanceDraggedHoweverTheyFallIntoSteps) {
  // The same 12 units of "Mouse X" (420 degrees: more than a turn), cut into movements of
  // different sizes, with different numbers of physics steps between them.
  struct Case {
    // The largest movement, 4 units, is 140 degrees. That stays under the limit of 150 for one
    // movement, so none of the 420 is cut off in any of the cases.
    float each;
    int moves, stepsBetween;
  } cases[] = {{4, 3, 0}, {4, 3, 1}, {1, 12, 0}, {0.5f, 24, 3}, {0.25f, 48, 1}};
  for (auto c : cases) {
    SCOPED_TRACE(std::to_string(c.each) + " x" + std::to_string(c.moves));
    TestRun r;
    r.Step();
    r.gc->OnStart();
    float unwrapped = 0, last = r.RigRoll();
    auto step = [&](int n) {
      for (int i = 0; i < n; ++i) {
        r.Step();
        float now = r.RigRoll();
        // Brings the change of angle into -180 to 180 before adding it: from 170 to -175 is -345,
        // plus 540 is 195, minus 180 is a turn of 15. This holds only while one step turns less
        // than half a turn; 8% of 420 is about 34.
        unwrapped += std::fmod(now - last + 540.0f, 360.0f) - 180;
        last = now;
      }
    };
    for (int i = 0; i < c.moves; ++i) {
      Drag(r, c.each);
      step(c.stepsBetween);
    }
    step(400);
    EXPECT_NEAR(unwrapped, 420, 0.5f);  // a whole turn and more, the way the finger went
    EXPECT_NEAR(r.gc->rollToGo(), 0, 0.01f);
  }
}

TEST(KRVGameController, AFramesMovementCountsOnceThoughTheDragStartAndMovementBothReadIt) {
  TestRun r;
  r.Step();
  r.gc->OnStart();
  r.world->input().SetSensitivity(1);
  r.world->input().AddPointerDelta(2);
  Korvanta::MoveController::Move(*r.world).Invoke();  // drag start
  Korvanta::MoveController::Move(*r.world).Invoke();  // its first movement, in the same frame
  r.world->input().AddPointerDelta(1);                // a release a little further on
  Korvanta::MoveController::Move(*r.world).Invoke();
  r.world->input().EndFrame();
  EXPECT_FLOAT_EQ(r.gc->rollToGo(), 105);
  r.Step(400);
  EXPECT_NEAR(r.RigRoll(), 105, 0.05f);
}

TEST(KRVGameController, ARevivedPlaneLevelsOutWithNothingOfTheOldDragToGo) {
  TestRun r;
  r.Step();
  r.gc->OnStart();
  Drag(r, 10);
  Drag(r, 10);  // 300 degrees to go
  r.Step(3);
  r.rig->transform().SetRotation(Engine::Math::Identity());  // what a revive does
  // Assigning the target from outside must also drop the roll still to go. Otherwise the rest of
  // the 300 degrees would keep turning the levelled plane.
  r.gc->target = Engine::Math::Identity();
  r.Step(200);
  EXPECT_NEAR(r.RigRoll(), 0, 1e-3);
  EXPECT_NEAR(r.gc->rollToGo(), 0, 1e-3);
  Drag(r, 1);
  r.Step(400);
  EXPECT_NEAR(r.RigRoll(), 35, 0.05f);
}

TEST(KRVGameController, LeavesTheCameraAloneWhenItMayRotate) {
  TestRun r;
  r.Step();
  r.gc->rotateCamera = true;
  r.gc->OnStart();
  Drag(r, 2);
  r.Step(50);
  // With rotateCamera set the one-degree hold is off, and the camera's roll follows the rig's.
  EXPECT_NEAR(r.camera->transform().eulerAngles().z, r.rig->transform().eulerAngles().z, 1e-3);
}

TEST(KRVGameController, DragsReachOnlyAnEnabledController) {
  TestRun r;
  r.Step();
  r.gc->SetEnabled(false);
  Drag(r, 3);
  EXPECT_FALSE(r.gc->target.has_value());
  r.gc->SetEnabled(true);
  Drag(r, 3);
  EXPECT_TRUE(r.gc->target.has_value());
  r.world->Destroy(r.gc->gameObject());  // the controller goes away: nothing of it is left listening
  r.Step();
  EXPECT_EQ(Korvanta::MoveController::Move(*r.world).ListenerCount(), 0u);
}

TEST(KRVGameController, SpawnsOneSectionAStepTwentyUnitsAhead) {
  TestRun r;
  r.Step(10);
  EXPECT_TRUE(r.Rings().empty());  // in the menu at Z = 0: 20 - 0 is not below 20
  // A section is due when its position less the rig's Z falls below 20. A hundredth of a unit is
  // enough: the ring lands at 20 and the next place moves on by 10 to 30.
  r.rig->transform().SetPosition(Engine::Vec3(0, 0, 0.01f));
  r.Step();
  auto rings = r.Rings();
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_FLOAT_EQ(rings[0]->transform().position().z, 20);
  EXPECT_FLOAT_EQ(r.gc->sectionPosition, 30);
  r.rig->transform().SetPosition(Engine::Vec3(0, 0, 100));  // far behind: still one per step
  r.Step();
  EXPECT_EQ(r.Rings().size(), 2u);
  r.Step(3);
  EXPECT_EQ(r.Rings().size(), 5u);
  // The rig at 100 does not shift the places: the four further steps fill 30, 40, 50 and 60 in
  // order, with none skipped.
  EXPECT_FLOAT_EQ(r.Rings().back()->transform().position().z, 60);
}

TEST(KRVGameController, ScoresWithSoundPulseAndThemeChange) {
  struct Case {
    int rate;
    std::vector<int> themeChangesAt;
  } cases[] = {{5, {5, 10, 15}}, {0, {}}, {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}};
  // A rate of 5 changes the theme at every fifth point and 1 at every point. A rate of 0 means no
  // change at all, so it must not be used as a divisor.
  for (const auto& c : cases) {
    TestRun r;
    r.Step();
    r.gc->colorChangeRate = c.rate;
    std::vector<int> changes;
    for (int point = 1; point <= 15; ++point) {
      int before = r.colors->colorIndex;
      // Sent by name, the way a ring reports a pass, so the message registration is tested along
      // with the method.
      r.gc->gameObject()->SendMessage("AddScore");
      if (r.colors->colorIndex != before) changes.push_back(point);
    }
    EXPECT_EQ(changes, c.themeChangesAt) << c.rate;
    EXPECT_EQ(r.economy->GetScore(), 15);
    EXPECT_EQ(r.gc->counter, 15);
    EXPECT_EQ(r.calls.lightImpacts, 15);
    ASSERT_EQ(r.world->audio().log.size(), 15u);
    EXPECT_EQ(r.world->audio().log.back().clip, "pass");
    EXPECT_FLOAT_EQ(r.world->audio().log.back().volume, 0.1f);
    EXPECT_TRUE(r.gc->playerEffects->activeSelf());  // restarted, not left hidden
    // Sixteen showings of 4 particles: one before any point, then one for each of the 15.
    EXPECT_EQ(r.gc->playerEffects->GetComponent<Engine::ParticleSystem>()->emitted, 4 * 16);  // shown once more a point
  }
}

TEST(KRVGameController, ScoresEvenWhilePaused) {
  TestRun r;
  r.Step();
  ASSERT_TRUE(KRVGameController::isPaused(*r.world));
  r.gc->AddScore();
  EXPECT_EQ(r.economy->GetScore(), 1);
}

TEST(KRVGameController, RestartReloadsTheActiveScene) {
  TestRun r;
  r.Step();
  int loads = r.world->sceneLoads();
  r.gc->Restart();
  // The progression is reported inside Restart, while the scene reload is counted only after the
  // next step.
  EXPECT_EQ(r.calls.progressions, std::vector<ProgressionStatus>{ProgressionStatus::Complete});
  r.Step();
  EXPECT_EQ(r.world->sceneLoads(), loads + 1);
  EXPECT_EQ(r.world->activeSceneName(), "Run");
}
