// The animation controllers: a trigger starts the clip bound to it, clips run in game time and end
// on their last pose, and an animator that is off or gone moves nothing. Clips here count their
// samples and keep the last time they were given, so each case pins the calls by number.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/World.h"

using namespace Engine;

namespace {

struct Samples {
  int count = 0;
  std::vector<float> times;
};

AnimationClipPtr CountingClip(const std::string& name, float length, bool loop, Samples* samples) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  clip->loop = loop;
  clip->sample = [samples](GameObject&, float t) {
    ++samples->count;
    samples->times.push_back(t);
  };
  return clip;
}

Animator* MakeAnimator(World& w) {
  World::BuildScope scope(w);
  return w.CreateObject("animated")->AddComponent<Animator>();
}

constexpr float kFrame = 0.1f;

}  // namespace

TEST(Animator, TriggersAreCountedWhetherOrNotAClipIsBoundToThem) {
  World w;
  auto* a = MakeAnimator(w);
  Samples s;
  a->clips["Go"] = CountingClip("go", 1, false, &s);

  a->SetTrigger("Unbound");
  EXPECT_EQ(a->TriggerCount("Unbound"), 1);
  EXPECT_EQ(a->lastTrigger(), "Unbound");
  EXPECT_EQ(a->playing(), nullptr);
  EXPECT_EQ(s.count, 0);

  a->SetTrigger("Go");
  a->SetTrigger("Go");
  EXPECT_EQ(a->TriggerCount("Go"), 2);
  EXPECT_EQ(a->lastTrigger(), "Go");
  ASSERT_NE(a->playing(), nullptr);
  EXPECT_EQ(a->playing()->name, "go");
  EXPECT_EQ(s.count, 2);  // each trigger puts the first pose on at once

  a->ResetTrigger("Go");
  EXPECT_EQ(a->TriggerCount("Go"), 0);
  EXPECT_EQ(a->TriggerCount("Unbound"), 1);
  EXPECT_NE(a->playing(), nullptr);  // resetting the count does not stop the clip
}

TEST(Animator, AClipRunsInGameTimeAndEndsOnItsLastPose) {
  World w;
  auto* a = MakeAnimator(w);
  Samples s;
  a->clips["Go"] = CountingClip("go", 0.25f, false, &s);
  a->SetTrigger("Go");
  for (int i = 0; i < 5; ++i) w.Step(kFrame);
  ASSERT_EQ(s.count, 4);  // the trigger's pose at 0, then frames at 0.1, 0.2 and the clamped end
  EXPECT_FLOAT_EQ(s.times[0], 0);
  EXPECT_NEAR(s.times[1], 0.1f, 1e-5);
  EXPECT_NEAR(s.times[2], 0.2f, 1e-5);
  EXPECT_FLOAT_EQ(s.times[3], 0.25f);
  EXPECT_EQ(a->playing(), nullptr);
}

TEST(Animator, SpeedAndTheTimeScaleBothStretchTheClip) {
  struct Case {
    float speed, timeScale;
    int samplesAfterThreeFrames;  // with the trigger's own pose
    bool stillPlaying;
  };
  const Case cases[] = {
      {1, 1, 4, true},     // 0, 0.1, 0.2, 0.3 of 0.35
      {2, 1, 3, false},    // 0, 0.2, end
      {1, 0.5f, 4, true},  // 0, 0.05, 0.1, 0.15
      {1, 0, 4, true},     // frozen at 0, but still sampled every frame
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " timeScale " << c.timeScale);
    World w;
    w.time().timeScale = c.timeScale;
    auto* a = MakeAnimator(w);
    a->speed = c.speed;
    Samples s;
    a->clips["Go"] = CountingClip("go", 0.35f, false, &s);
    a->SetTrigger("Go");
    for (int i = 0; i < 3; ++i) w.Step(kFrame);
    EXPECT_EQ(s.count, c.samplesAfterThreeFrames);
    EXPECT_EQ(a->playing() != nullptr, c.stillPlaying);
    EXPECT_NEAR(s.times.back(), std::min(0.35f, 3 * kFrame * c.speed * c.timeScale), 1e-5);
  }
}

TEST(Animator, ALoopingClipWrapsAndNeverEnds) {
  World w;
  auto* a = MakeAnimator(w);
  Samples s;
  a->clips["Idle"] = CountingClip("idle", 0.25f, true, &s);
  a->SetTrigger("Idle");
  for (int i = 0; i < 10; ++i) w.Step(kFrame);
  EXPECT_EQ(s.count, 11);
  for (float t : s.times) {
    EXPECT_GE(t, 0);
    EXPECT_LE(t, 0.25f);
  }
  EXPECT_NEAR(s.times.back(), 1.0f - 3 * 0.25f, 1e-4);
  EXPECT_NE(a->playing(), nullptr);
}

TEST(Animator, FloatParametersReadZeroUntilSetAndDriveTheUpdateHook) {
  World w;
  auto* a = MakeAnimator(w);
  EXPECT_EQ(a->GetFloat("Bank"), 0);
  int calls = 0;
  float lastDt = 0;
  a->speed = 0.5f;
  a->onUpdate = [&](Animator& self, float dt) {
    ++calls;
    lastDt = dt;
    self.SetFloat("Bank", self.GetFloat("Bank") + 1);
  };
  a->SetFloat("Bank", 10);
  w.Step(kFrame);
  w.Step(kFrame);
  EXPECT_EQ(calls, 2);  // every frame, with no clip playing
  EXPECT_NEAR(lastDt, kFrame * 0.5f, 1e-6);
  EXPECT_EQ(a->GetFloat("Bank"), 12);
  EXPECT_EQ(a->GetFloat("Other"), 0);
}

TEST(Animator, AClipThatTriggersAnotherHandsOverToIt) {
  World w;
  auto* a = MakeAnimator(w);
  Samples next;
  a->clips["Next"] = CountingClip("next", 1, false, &next);
  auto first = std::make_shared<AnimationClip>();
  first->name = "first";
  first->length = 0.15f;
  int firstSamples = 0;
  first->sample = [&](GameObject&, float t) {
    ++firstSamples;
    if (t >= 0.15f) a->SetTrigger("Next");
  };
  a->clips["First"] = first;
  a->SetTrigger("First");
  w.Step(kFrame);
  w.Step(kFrame);  // first ends here and starts next
  w.Step(kFrame);
  EXPECT_EQ(firstSamples, 3);
  ASSERT_NE(a->playing(), nullptr);
  EXPECT_EQ(a->playing()->name, "next");
  ASSERT_EQ(next.count, 2);
  EXPECT_NEAR(next.times.back(), kFrame, 1e-5);
}

// Off, an animator's clip stands still and its hook is not called; on again, the clip goes on
// from where it stood rather than starting over.
TEST(Animator, DisabledItHoldsItsClipAndGoesOnWhenEnabled) {
  World w;
  auto* a = MakeAnimator(w);
  Samples s;
  int hooks = 0;
  a->onUpdate = [&](Animator&, float) { ++hooks; };
  a->clips["Go"] = CountingClip("go", 1, false, &s);
  a->SetTrigger("Go");
  w.Step(kFrame);
  ASSERT_EQ(s.count, 2);

  for (bool byObject : {false, true}) {
    SCOPED_TRACE(byObject ? "object inactive" : "component disabled");
    int before = s.count, hooksBefore = hooks;
    float timeBefore = s.times.back();
    if (byObject)
      a->gameObject()->SetActive(false);
    else
      a->SetEnabled(false);
    for (int i = 0; i < 3; ++i) w.Step(kFrame);
    EXPECT_EQ(s.count, before);
    EXPECT_EQ(hooks, hooksBefore);
    EXPECT_EQ(a->TriggerCount("Go"), 1);

    if (byObject)
      a->gameObject()->SetActive(true);
    else
      a->SetEnabled(true);
    w.Step(kFrame);
    EXPECT_EQ(s.count, before + 1);
    EXPECT_NEAR(s.times.back(), timeBefore + kFrame, 1e-5);
    EXPECT_EQ(hooks, hooksBefore + 1);
  }
}

// A destroyed animator stops at once; one on a destroyed object runs to the end of the frame the
// object goes in (the engine removes objects then). Neither moves anything afterwards.
TEST(Animator, DestroyedItStopsAndNeverRunsAgain) {
  struct Case {
    bool wholeObject;
    int framesAfterDestroy;
  };
  for (const Case c : {Case{false, 0}, Case{true, 1}}) {
    SCOPED_TRACE(c.wholeObject ? "object destroyed" : "component destroyed");
    World w;
    auto* a = MakeAnimator(w);
    Samples s;
    int hooks = 0;
    a->onUpdate = [&](Animator&, float) { ++hooks; };
    a->clips["Idle"] = CountingClip("idle", 1, true, &s);
    a->SetTrigger("Idle");
    w.Step(kFrame);
    ASSERT_EQ(hooks, 1);
    ASSERT_EQ(s.count, 2);
    if (c.wholeObject)
      w.Destroy(a->gameObject());
    else
      w.Destroy(a);
    for (int i = 0; i < 4; ++i) w.Step(kFrame);
    EXPECT_EQ(hooks, 1 + c.framesAfterDestroy);
    EXPECT_EQ(s.count, 2 + c.framesAfterDestroy);
    EXPECT_EQ(w.ObjectCount(), c.wholeObject ? 0u : 1u);
  }
}

TEST(ClipPlayer, PlaysANamedClipToItsEndAndRefusesUnknownNames) {
  World w;
  ClipPlayer* p = nullptr;
  {
    World::BuildScope scope(w);
    p = w.CreateObject("legacy")->AddComponent<ClipPlayer>();
  }
  Samples s;
  p->AddClip(CountingClip("spin", 0.25f, false, &s), "Spin");
  EXPECT_TRUE(p->HasClip("Spin"));
  EXPECT_EQ(p->ClipCount(), 1u);
  EXPECT_FALSE(p->Play("Missing"));
  EXPECT_EQ(p->playingName(), "");

  ASSERT_TRUE(p->Play("Spin"));
  EXPECT_EQ(p->playingName(), "Spin");
  EXPECT_EQ(s.count, 0);  // unlike a trigger, playing waits for the frame
  for (int i = 0; i < 5; ++i) w.Step(kFrame);
  ASSERT_EQ(s.count, 3);  // 0.1, 0.2 and the clamped end
  EXPECT_FLOAT_EQ(s.times.back(), 0.25f);
  EXPECT_EQ(p->playingName(), "");

  ASSERT_TRUE(p->Play("Spin"));  // and plays again from the start
  w.Step(kFrame);
  EXPECT_EQ(s.count, 4);
  EXPECT_NEAR(s.times.back(), kFrame, 1e-5);
}
