#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "run/GameTags.h"
#include "run/KRVSection.h"

using namespace Engine;
using Korvanta::KRVSection;

namespace {

// Takes the controller's place as receiver of AddScore. The method has to be listed in
// KRV_MESSAGES to be found by its name.
struct ScoreProbe : Component {
  int scores = 0;
  void AddScore() { ++scores; }
  KRV_MESSAGES(ScoreProbe, KRV_MESSAGE(ScoreProbe, AddScore))
};

KRVSection* MakeSection(World& w) {
  World::BuildScope scope(w);
  auto* go = w.CreateObject("Section");
  auto* trigger = go->AddComponent<BoxCollider>();
  trigger->isTrigger = true;
  trigger->size = Vec3(8, 8, 1);
  auto* s = go->AddComponent<KRVSection>();
  for (int k = 0; k < 12; ++k) s->walls.push_back(w.CreateObject("Wall" + std::to_string(k), go));
  return s;
}

// Draws the ring as text, wall 0 first, with x for a removed wall, so a failed layout can be read
// at a glance.
std::string Removed(const KRVSection& s) {
  std::string out;
  for (int k = 0; k < 12; ++k) out += s.walls[k]->activeSelf() ? '.' : 'x';
  return out;
}

}  // namespace

TEST(KRVSection, RemovesWallsByLayout) {
  struct Case {
    // The pattern removes hatch walls, keeps run walls and repeats until the twelfth: 5 and 1 make
    // six, so it fits twice; 2 and 10 fill the ring once.
    int hatch, run;
    const char* removed;
  } cases[] = {
      {3, 3, "xxx...xxx..."}, {2, 1, "xx.xx.xx.xx."}, {2, 2, "xx..xx..xx.."},  {4, 2, "xxxx..xxxx.."},
      {2, 4, "xx....xx...."}, {5, 1, "xxxxx.xxxxx."}, {2, 10, "xx.........."},
  };
  for (const auto& c : cases) {
    // A new world for each case, so walls removed by one layout cannot show up in the next.
    World w;
    auto* s = MakeSection(w);
    s->SimetricMultiHatch(c.hatch, c.run, 0);
    EXPECT_EQ(Removed(*s), c.removed) << c.hatch << "," << c.run;
  }
}

TEST(KRVSection, VisitsExactlyTwelveWalls) {
  World w;
  auto* s = MakeSection(w);
  auto* extra = w.CreateObject("Extra", s->gameObject());
  s->walls.push_back(extra);
  s->SimetricMultiHatch(2, 10, 0);  // wall 12 would be removed if the walk went on
  EXPECT_TRUE(extra->activeSelf());
}

TEST(KRVSection, TurnsToTheOffset) {
  struct Case {
    int rotation;
    float begin;
  } cases[] = {{0, 0}, {150, 150}, {450, 90}, {270, 270}, {360, 0}};
  for (const auto& c : cases) {
    World w;
    auto* s = MakeSection(w);
    s->SimetricMultiHatch(3, 3, c.rotation);
    float z = s->transform().eulerAngles().z;
    // An angle of zero may come back as a hair under 360 through rounding; this folds it to just
    // below 0 so that it compares as near.
    if (z > 359.99f) z -= 360;
    EXPECT_NEAR(z, c.begin, 1e-3) << c.rotation;
    // The small addition does the same for the stored angle: 359.999 passes 360 and wraps to about
    // 0.
    EXPECT_NEAR(std::fmod(s->beginRotation + 0.005f, 360.0f), c.begin, 1e-2) << c.rotation;
  }
}

namespace {
// Steps frames of 1/60 s and records the ring's angle after each.
std::vector<float> Track(World& w, KRVSection& s, float seconds) {
  std::vector<float> angles;
  int frames = static_cast<int>(seconds * 60);
  for (int i = 0; i < frames; ++i) {
    w.Step(1.0f / 60);
    angles.push_back(s.ZAngle());
  }
  return angles;
}
constexpr float kFrame = 1.0f / 60;
}  // namespace

TEST(KRVSection, PausingRingStopsAfterItsAngle) {
  World w;
  auto* s = MakeSection(w);
  s->SimetricMultiHatch(3, 3, 0);
  s->PauseRotate(280, 1, 160);
  auto angles = Track(w, *s, 2);
  auto stop = std::find_if(angles.begin(), angles.end(), [](float a) { return a >= 160; });
  ASSERT_NE(stop, angles.end());
  // The first sample is taken after one frame, hence the + 1. At 280 degrees a second 160 takes
  // about 0.571 s; a frame turns 4.67, so frame 34 is at 158.7 and frame 35 stops at 163.3.
  float seconds = static_cast<float>(stop - angles.begin() + 1) * kFrame;
  EXPECT_NEAR(seconds, 160.0f / 280, kFrame);
  EXPECT_LE(*stop, 160 + 280 * kFrame + 1e-3f);
  EXPECT_FALSE(s->rotate);
  EXPECT_FLOAT_EQ(angles.back(), *stop);  // never starts again
}

TEST(KRVSection, PausingRingThatWrapsBelowZeroStopsAtOnce) {
  World w;
  auto* s = MakeSection(w);
  s->SimetricMultiHatch(3, 3, 0);
  s->PauseRotate(280, -1, 160);
  auto angles = Track(w, *s, 1);
  // Turning backwards from 0, the first frame wraps to about 355.3. That is already past 160, so
  // the ring stops there.
  EXPECT_NEAR(angles[0], 360 - 280 * kFrame, 1e-2);
  EXPECT_FALSE(s->rotate);
  EXPECT_FLOAT_EQ(angles.back(), angles[0]);
}

namespace {
struct Swing {
  float lo = 1e9f, hi = -1e9f;
  int reversals = 0;
};
// The range swept after the first reversal, and the reversals seen.
Swing SwingOf(World& w, KRVSection& s, float seconds, float* firstReversalAt) {
  Swing out;
  int dir = s.rotateDirection;
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
    w.Step(kFrame);
    float a = s.ZAngle();
    // A reversal is seen as a change of direction after a step, so the angle noted is the one
    // where the ring turned. The range is gathered only from then on, which keeps the way to the
    // first turn out of lo and hi.
    if (s.rotateDirection != dir) {
      if (out.reversals++ == 0 && firstReversalAt) *firstReversalAt = a;
      dir = s.rotateDirection;
    }
    if (out.reversals > 0) {
      out.lo = std::min(out.lo, a);
      out.hi = std::max(out.hi, a);
    }
  }
  return out;
}
}  // namespace

TEST(KRVSection, SwingingRingReversesFromWhereItLastTurned) {
  World w;
  auto* s = MakeSection(w);
  s->SimetricMultiHatch(3, 3, 60);
  // Starts at 60 and swings through 60 degrees, so it turns at 120 and then goes back to 60.
  s->TwoWayRotate(70, 1, 60);
  float first = 0;
  Swing sw = SwingOf(w, *s, 6, &first);
  const float step = 70 * kFrame;
  EXPECT_NEAR(first, 120, step + 0.01f);
  EXPECT_GE(sw.reversals, 5);  // 60 degrees at 70 per second: one every ~0.86 s
  EXPECT_NEAR(sw.lo, 60, 2 * step + 0.01f);
  EXPECT_NEAR(sw.hi, 120, 2 * step + 0.01f);
}

TEST(KRVSection, SwingingRingThatWrapsTurnsHalfAroundFirst) {
  World w;
  auto* s = MakeSection(w);
  s->SimetricMultiHatch(3, 3, 0);
  s->TwoWayRotate(70, -1, 60);
  float first = 0;
  Swing sw = SwingOf(w, *s, 8, &first);
  const float step = 70 * kFrame;
  // The wrap to just under 360 must not count as having swung 60 degrees: the ring goes on down to
  // 180, about 2.6 seconds, and from there swings between 180 and 240.
  EXPECT_NEAR(first, 180, step + 0.01f);
  EXPECT_GE(sw.reversals, 4);
  EXPECT_NEAR(sw.lo, 180, 2 * step + 0.01f);
  EXPECT_NEAR(sw.hi, 240, 2 * step + 0.01f);
}

TEST(KRVSection, StillRingDoesNotTurnAndTurningRingFollowsTimeScale) {
  World w;
  auto* still = MakeSection(w);
  still->SimetricMultiHatch(2, 2, 45);
  auto* turning = MakeSection(w);
  turning->SimetricMultiHatch(2, 2, 0);
  turning->Rotate(30, 1);
  w.time().timeScale = 0.5f;
  w.StepFrames(60, kFrame);
  EXPECT_NEAR(still->ZAngle(), 45, 1e-3);
  // Sixty frames make one second, halved by the time scale: 30 * 0.5 = 15 degrees.
  EXPECT_NEAR(turning->ZAngle(), 15, 0.05);
}

TEST(KRVSection, ScoresOncePerEntryOfThePlayer) {
  World w;
  ScoreProbe* probe;
  GameObject* player;
  GameObject* other;
  {
    World::BuildScope scope(w);
    auto* gc = w.CreateObject("GameController");
    gc->SetTag(Korvanta::Tags::GameController);
    probe = gc->AddComponent<ScoreProbe>();
    player = w.CreateObject("Player");
    player->SetTag(Korvanta::Tags::Player);
    player->AddComponent<Rigidbody>();
    player->AddComponent<SphereCollider>()->radius = 0.3f;
    // Has the same body and collider as the player but not the tag, so the tag alone decides that
    // it does not score.
    other = w.CreateObject("Other");
    other->AddComponent<Rigidbody>();
    other->AddComponent<SphereCollider>()->radius = 0.3f;
  }
  MakeSection(w)->transform().SetPosition(Vec3(0, 0, 10));
  player->transform().SetPosition(Vec3(0, 0, 0));
  other->transform().SetPosition(Vec3(0, 0, 0));
  auto fly = [&](GameObject* go, float from, float to) {
    for (int i = 0; i <= 20; ++i) {
      // Moves one unit a step. The trigger is one unit deep and spans 9.5 to 10.5, so the position
      // at 10 falls inside it; longer strides could pass over it.
      go->transform().SetPosition(Vec3(0, 0, from + (to - from) * i / 20.0f));
      w.Step(0.02f);
    }
  };
  fly(player, 0, 20);
  EXPECT_EQ(probe->scores, 1);
  fly(other, 0, 20);
  EXPECT_EQ(probe->scores, 1);
  fly(player, 20, 0);  // through it again: a second entry
  EXPECT_EQ(probe->scores, 2);
}
