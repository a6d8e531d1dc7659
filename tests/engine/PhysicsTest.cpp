#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/Physics.h"

using namespace Engine;
using EngineTest::Probe;

namespace {

// Moves its object along +Z every physics step, as the player rig does.
struct Mover : Component {
  Mover() : Component(kFixedUpdate) {}
  float speed = 10;  // units per second
  void FixedUpdate() override { transform().Translate({0, 0, speed * world().deltaTime()}, Space::World); }
};

struct Body {
  GameObject* go;
  Probe* probe;
};

Body MakeBall(World& w, Vec3 at, float radius, bool moving, GameObject* parent = nullptr) {
  World::BuildScope scope(w);
  auto* go = w.CreateObject("ball", parent);
  go->transform().SetPosition(at);
  if (moving) {
    go->AddComponent<Rigidbody>();
    go->AddComponent<Mover>();
  }
  go->AddComponent<SphereCollider>()->radius = radius;
  return {go, go->AddComponent<Probe>(kNoUpdate)};
}

Body MakeBox(World& w, Vec3 at, Vec3 size, bool trigger, Vec3 euler = {0, 0, 0}) {
  World::BuildScope scope(w);
  auto* go = w.CreateObject("box");
  go->transform().SetPosition(at);
  go->transform().SetEulerAngles(euler);
  auto* box = go->AddComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return {go, go->AddComponent<Probe>(kNoUpdate)};
}

}  // namespace

TEST(Physics, ShapesOverlapExactly) {
  struct Case {
    const char* what;
    Vec3 ballAt;
    float radius;
    Vec3 boxAt, boxSize, boxEuler;
    bool overlap;
  } cases[] = {
      {"sphere inside box", {0, 0, 0}, 0.5f, {0, 0, 0}, {2, 2, 2}, {0, 0, 0}, true},
      {"sphere touching a face", {0, 1.5f, 0}, 0.5f, {0, 0, 0}, {2, 2, 2}, {0, 0, 0}, true},
      {"sphere just off a face", {0, 1.51f, 0}, 0.5f, {0, 0, 0}, {2, 2, 2}, {0, 0, 0}, false},
      // Near the corner of the box's bounds: inside a box that lies square, outside it once turned.
      {"corner, square box", {0.9f, 0.9f, 0}, 0.1f, {0, 0, 0}, {2, 2, 2}, {0, 0, 0}, true},
      {"corner, box turned 45 degrees about Z", {0.9f, 0.9f, 0}, 0.1f, {0, 0, 0}, {2, 2, 2}, {0, 0, 45}, false},
      {"thin wall turned 90 degrees about Y", {1.5f, 0, 0}, 0.2f, {0, 0, 0}, {0.2f, 2, 4}, {0, 90, 0}, true},
      {"thin wall, not turned", {1.5f, 0, 0}, 0.2f, {0, 0, 0}, {0.2f, 2, 4}, {0, 0, 0}, false},
  };
  for (auto& c : cases) {
    World w;
    auto ball = MakeBall(w, c.ballAt, c.radius, false);
    auto box = MakeBox(w, c.boxAt, c.boxSize, false, c.boxEuler);
    EXPECT_EQ(Physics::Overlap(*ball.go->GetComponent<Collider>(), *box.go->GetComponent<Collider>()), c.overlap)
        << c.what;
  }
}

TEST(Physics, BoxesTurnedAgainstEachOtherAreTestedOnEveryAxis) {
  struct Case {
    const char* what;
    Vec3 at, euler;
    bool overlap;
  } cases[] = {
      {"apart along X", {2.1f, 0, 0}, {0, 0, 0}, false},
      {"touching along X", {1.5f, 0, 0}, {0, 0, 0}, true},
      // A unit box turned 45 degrees reaches sqrt(2)/2 = 0.707 from its centre.
      {"diamond corner reaches in", {1.65f, 0, 0}, {0, 0, 45}, true},
      {"diamond corner stays out", {1.75f, 0, 0}, {0, 0, 45}, false},
      // Separated only along the cross product of two edges: no face axis separates these.
      {"edges crossed apart", {0, 1.58f, 1.48f}, {30, 0, 60}, false},
      {"edges crossed, a little closer", {0, 1.46f, 1.37f}, {30, 0, 60}, true},
  };
  for (auto& c : cases) {
    World w;
    auto a = MakeBox(w, {0, 0, 0}, {2, 2, 2}, false);
    auto b = MakeBox(w, c.at, {1, 1, 1}, false, c.euler);
    EXPECT_EQ(Physics::Overlap(*a.go->GetComponent<Collider>(), *b.go->GetComponent<Collider>()), c.overlap) << c.what;
  }
}

TEST(Physics, EntryIsReportedOncePerContactStartToBothObjects) {
  World w;
  auto ball = MakeBall(w, {0, 0, 0}, 0.5f, true);
  auto trigger = MakeBox(w, {0, 0, 3}, {2, 2, 1}, true);
  auto wall = MakeBox(w, {0, 0, 8}, {2, 2, 1}, false);
  w.StepSeconds(1.0f, 0.02f);  // 10 units: through the trigger, then through the wall
  EXPECT_EQ(ball.probe->triggers, 1);
  EXPECT_EQ(trigger.probe->triggers, 1);
  EXPECT_EQ(ball.probe->collisions, 1);  // no rigid-body response: it passes through
  EXPECT_EQ(wall.probe->collisions, 1);
  EXPECT_EQ(wall.probe->triggers + trigger.probe->collisions, 0);
  // Back through the trigger: a new contact start.
  ball.go->GetComponent<Mover>()->speed = -10;
  w.StepSeconds(0.7f, 0.02f);
  EXPECT_EQ(ball.probe->triggers, 2);
  EXPECT_EQ(trigger.probe->triggers, 2);
}

TEST(Physics, OnlyPairsWithABodyCollideAndABodyOnAParentHearsItsChildren) {
  World w;
  auto still = MakeBall(w, {0, 0, 0}, 1, false);
  auto alsoStill = MakeBox(w, {0, 0, 0}, {1, 1, 1}, true);
  auto* rig = w.CreateObject("rig");
  rig->AddComponent<Rigidbody>();
  auto* rigProbe = rig->AddComponent<Probe>(kNoUpdate);
  auto child = MakeBall(w, {10, 0, 0}, 0.5f, false, rig);
  auto target = MakeBox(w, {10, 0, 0}, {1, 1, 1}, true);
  w.Step(0.02f);
  EXPECT_EQ(still.probe->triggers + alsoStill.probe->triggers, 0);
  EXPECT_EQ(child.probe->triggers, 1);
  EXPECT_EQ(rigProbe->triggers, 1);
  EXPECT_EQ(target.probe->triggers, 1);
}

TEST(Physics, HiddenOrDestroyedObjectsDoNotCollide) {
  World w;
  auto ball = MakeBall(w, {0, 0, 0}, 0.5f, true);
  ball.go->GetComponent<Mover>()->speed = 0;
  auto hidden = MakeBox(w, {0, 0, 0}, {1, 1, 1}, true);
  auto destroyed = MakeBox(w, {0, 0, 0}, {1, 1, 1}, true);
  auto disabled = MakeBox(w, {0, 0, 0}, {1, 1, 1}, true);
  hidden.go->SetActive(false);
  disabled.go->GetComponent<Collider>()->SetEnabled(false);
  w.Destroy(destroyed.go);
  w.Step(0.02f);
  EXPECT_EQ(ball.probe->triggers, 0);
  EXPECT_EQ(w.physics().ColliderCount(), 3u);  // the destroyed one has left, the hidden ones stay
  hidden.go->SetActive(true);                  // shown again while overlapping: that is a contact start
  w.Step(0.02f);
  EXPECT_EQ(ball.probe->triggers, 1);
  EXPECT_EQ(hidden.probe->triggers, 1);
}

// Shapes and bodies are kept from one step to the next while nothing they depend on changes:
// each change below, made between two steps, must be seen by the second, as a world built
// afresh in the changed state would see it.
TEST(Physics, EveryChangeBetweenStepsIsSeenByTheNext) {
  struct Case {
    const char* name;
    // Builds on a still ball at the origin (a body, radius 0.5) and a 1-unit box trigger 5
    // units up +X under a holder object; makes the change; says whether they touch after it.
    void (*change)(World& w, GameObject* ball, GameObject* holder, GameObject* box);
    bool touching;
  };
  const Case cases[] = {
      {"nothing changes", [](World&, GameObject*, GameObject*, GameObject*) {}, false},
      {"the box moves",
       [](World&, GameObject*, GameObject*, GameObject* box) {
         box->transform().SetLocalPosition({0, 0, 0});
       },
       true},
      {"the holder moves",
       [](World&, GameObject*, GameObject* holder, GameObject*) {
         holder->transform().SetPosition({-5, 0, 0});
       },
       true},
      {"the holder turns",
       [](World&, GameObject*, GameObject* holder, GameObject*) {
         holder->transform().Rotate({0, 0, 1}, 180, Space::World);
       },
       false},
      {"the holder shrinks",
       [](World&, GameObject*, GameObject* holder, GameObject*) {
         holder->transform().SetLocalScale({0.1f, 0.1f, 0.1f});
       },
       true},
      {"the box grows",
       [](World&, GameObject*, GameObject*, GameObject* box) {
         box->GetComponent<BoxCollider>()->size = {12, 1, 1};
       },
       true},
      {"the box's centre moves",
       [](World&, GameObject*, GameObject*, GameObject* box) {
         box->GetComponent<BoxCollider>()->center = {-5, 0, 0};
       },
       true},
      {"the ball grows",
       [](World&, GameObject* ball, GameObject*, GameObject*) { ball->GetComponent<SphereCollider>()->radius = 4.6f; },
       true},
      {"the box goes under the root",
       [](World&, GameObject*, GameObject*, GameObject* box) { box->SetParent(nullptr, false); }, false},
      {"the ball loses its body",
       [](World& w, GameObject* ball, GameObject* holder, GameObject*) {
         w.Destroy(ball->GetComponent<Rigidbody>());
         holder->transform().SetPosition({-5, 0, 0});
       },
       false},
      {"the box gets a body and moves onto the still ball",
       [](World& w, GameObject* ball, GameObject* holder, GameObject* box) {
         w.Destroy(ball->GetComponent<Rigidbody>());
         box->AddComponent<Rigidbody>();
         holder->transform().SetPosition({-5, 0, 0});
       },
       true},
      {"the box goes under the ball's body",
       [](World&, GameObject* ball, GameObject*, GameObject* box) {
         box->SetParent(ball, false);
         box->transform().SetLocalPosition({0, 0, 0});
       },
       false},  // a body's own parts do not touch each other
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    auto ball = MakeBall(w, {0, 0, 0}, 0.5f, true);
    ball.go->GetComponent<Mover>()->speed = 0;
    auto* holder = w.CreateObject("holder");
    auto box = MakeBox(w, {0, 0, 0}, {1, 1, 1}, true);
    box.go->SetParent(holder, false);
    box.go->transform().SetLocalPosition({5, 0, 0});
    w.Step(0.02f);
    ASSERT_EQ(ball.probe->triggers, 0);
    c.change(w, ball.go, holder, box.go);
    w.Step(0.02f);
    EXPECT_EQ(ball.probe->triggers > 0 || box.probe->triggers > 0, c.touching);
  }
}
