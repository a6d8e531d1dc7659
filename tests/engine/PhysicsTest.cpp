#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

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
      {"a box made hidden on the ball is shown a step later",
       [](World& w, GameObject*, GameObject*, GameObject*) {
         auto* late = w.CreateObject("late");
         late->SetActive(false);
         late->AddComponent<BoxCollider>()->isTrigger = true;
         w.Step(0.02f);
         late->SetActive(true);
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

// A step leaves out the colliders that cannot reach a body this step, judged from where each
// stood about its root object when last worked out (which holds while only the root moves or
// turns). Each change below, made while a 1-unit box
// trigger stands far from a still ball (a body, radius 0.5), must bring it back into the tests
// once it can touch. The box stands under an arm under a root object; the root is turned a
// little about the Z axis between the steps, as the tunnel's rings turn.
TEST(Physics, AColliderLeftOutFarAwayIsSeenAgainOnceAnythingBringsItNear) {
  using Change = void (*)(World & w, GameObject * ball, GameObject * root, GameObject * arm, GameObject * box);
  struct Case {
    const char* name;
    Vec3 rootAt, armAt, boxAt;  // the root's place in the world, the arm's and the box's below it
    Change change;
    bool touching;
  };
  const Vec3 far(0, 0, 40), here(0, 0, 0);
  const Case cases[] = {
      {"the root turns about its own axis, as a ring does", far, here, here,
       [](World&, GameObject*, GameObject* root, GameObject*, GameObject*) {
         root->transform().RotateAround({0, 0, 0}, {0, 0, 1}, 90);
       },
       false},
      {"the root moves onto the ball", far, here, here,
       [](World&, GameObject*, GameObject* root, GameObject*, GameObject*) {
         root->transform().SetPosition({0, 0, 0});
       },
       true},
      // As far from the root as the root is from the ball: left out while the turn leaves it far.
      {"the root turns the box, 20 units off it, round onto the ball",
       {0, 0, 20},
       {0, 0, 20},
       here,
       [](World&, GameObject*, GameObject* root, GameObject*, GameObject*) {
         root->transform().Rotate({1, 0, 0}, 180, Space::World);
       },
       true},
      {"the root grows, carrying the box 20 units off it onto the ball",
       {0, 0, -40},
       {0, 0, 20},
       here,
       [](World&, GameObject*, GameObject* root, GameObject*, GameObject*) {
         root->transform().SetLocalScale(Vec3(2));
       },
       true},
      {"the arm moves", far, here, here,
       [](World&, GameObject*, GameObject*, GameObject* arm, GameObject*) {
         arm->transform().SetLocalPosition({0, 0, -40});
       },
       true},
      {"the box moves under its arm", far, here, here,
       [](World&, GameObject*, GameObject*, GameObject*, GameObject* box) {
         box->transform().SetLocalPosition({0, 0, -40});
       },
       true},
      {"the box grows", far, here, here,
       [](World&, GameObject*, GameObject*, GameObject*, GameObject* box) {
         box->GetComponent<BoxCollider>()->size = {1, 1, 81};
       },
       true},
      {"the box's centre moves", far, here, here,
       [](World&, GameObject*, GameObject*, GameObject*, GameObject* box) {
         box->GetComponent<BoxCollider>()->center = {0, 0, -40};
       },
       true},
      {"the ball grows", far, here, here,
       [](World&, GameObject* ball, GameObject*, GameObject*, GameObject*) {
         ball->GetComponent<SphereCollider>()->radius = 40;
       },
       true},
      {"the root gets a parent of its own that stands elsewhere", far, here, here,
       [](World& w, GameObject*, GameObject* root, GameObject*, GameObject*) {
         auto* top = w.CreateObject("top");
         top->transform().SetPosition({0, 0, -40});
         root->SetParent(top, false);
       },
       true},
      // The box stood at the old root; the arm, a root itself now, stands 40 units from the ball.
      {"the arm leaves the root, its local place now its place in the world",
       far,
       {0, 0, -40},
       {0, 0, 40},
       [](World&, GameObject*, GameObject*, GameObject* arm, GameObject*) { arm->SetParent(nullptr, false); },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    auto ball = MakeBall(w, {0, 0, 0}, 0.5f, true);
    ball.go->GetComponent<Mover>()->speed = 0;
    auto* root = w.CreateObject("root");
    root->transform().SetPosition(c.rootAt);
    auto* arm = w.CreateObject("arm", root);
    arm->transform().SetLocalPosition(c.armAt);
    auto box = MakeBox(w, {0, 0, 0}, {1, 1, 1}, true);
    box.go->SetParent(arm, false);
    box.go->transform().SetLocalPosition(c.boxAt);
    w.Step(0.02f);  // the box's shape is worked out
    const uint64_t tests = w.physics().pairTests();
    root->transform().RotateAround({0, 0, 0}, {0, 0, 1}, 30);
    w.Step(0.02f);
    ASSERT_EQ(w.physics().pairTests(), tests) << "the far box is left out of the tests";
    ASSERT_EQ(ball.probe->triggers, 0);
    c.change(w, ball.go, root, arm, box.go);
    w.Step(0.02f);
    EXPECT_EQ(ball.probe->triggers > 0 || box.probe->triggers > 0, c.touching);
  }
}

namespace {

// Hears every contact start of its object and writes it down as "object<other:T" (or C).
struct Listener : Component {
  Listener() : Component(kNoUpdate) {}
  std::vector<std::string>* log = nullptr;
  void Note(Collider& other, char kind) {
    log->push_back(gameObject()->name() + "<" + other.gameObject()->name() + ":" + kind);
  }
  void OnTriggerEnter(Collider& other) override { Note(other, 'T'); }
  void OnCollisionEnter(Collider& other) override { Note(other, 'C'); }
};

// Turns its object about the world's Z axis every physics step, as the tunnel's rings turn.
struct Turner : Component {
  Turner() : Component(kFixedUpdate) {}
  float degreesPerStep = 0;
  void FixedUpdate() override { transform().RotateAround({0, 0, 0}, {0, 0, 1}, degreesPerStep); }
};

// Flies its object along +Z, weaving about the axis.
struct Weaver : Component {
  Weaver() : Component(kFixedUpdate) {}
  int steps = 0;
  void FixedUpdate() override {
    ++steps;
    const float t = static_cast<float>(steps) * 0.05f;
    transform().SetPosition({2.2f * std::sin(t), 2.2f * std::cos(t * 0.7f), static_cast<float>(steps) * 0.25f});
  }
};

}  // namespace

// A tunnel of turning rings (a root with arms, boxes and spheres, solid and trigger, some scaled,
// some arms sliding, some parts hidden and shown) flown through by a body of two colliders: every
// step, the contact starts reported, and their order, are those an exhaustive test of every pair
// finds (solid contacts first, then trigger entries, each in the order the colliders were made).
TEST(Physics, ContactStartsInATunnelAreThoseOfTestingEveryPair) {
  World w;
  std::vector<std::string> log;
  std::mt19937 random(7);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  std::vector<Collider*> colliders;  // in the order they were made (and registered)
  auto* rig = w.CreateObject("rig");
  rig->AddComponent<Rigidbody>();
  rig->AddComponent<Weaver>();
  auto* body = rig->AddComponent<SphereCollider>();
  body->radius = 0.3f;
  colliders.push_back(body);
  auto* zone = w.CreateObject("zone", rig)->AddComponent<SphereCollider>();
  zone->radius = 0.6f;
  zone->isTrigger = true;
  colliders.push_back(zone);
  std::vector<GameObject*> sliding, blinking;
  for (int ring = 0; ring < 40; ++ring) {
    auto* root = w.CreateObject("ring" + std::to_string(ring));
    root->transform().SetPosition({0, 0, 3.0f * static_cast<float>(ring + 1)});
    if (ring % 5 == 3) root->transform().SetLocalScale(Vec3(uniform(0.6f, 1.4f)));
    root->AddComponent<Turner>()->degreesPerStep = ring % 3 == 0 ? 0 : uniform(-6, 6);
    auto* gate = root->AddComponent<BoxCollider>();
    gate->isTrigger = true;
    gate->size = {6.8f, 6.8f, 0.2f};
    root->AddComponent<Listener>()->log = &log;
    colliders.push_back(gate);
    for (int k = 0; k < 6; ++k) {
      auto* arm = w.CreateObject(root->name() + "arm" + std::to_string(k), root);
      arm->transform().SetLocalRotation(Math::AngleAxis(60.0f * static_cast<float>(k) + uniform(0, 30), Vec3(0, 0, 1)));
      arm->AddComponent<Listener>()->log = &log;
      auto* wall = arm->AddComponent<BoxCollider>();
      wall->center = {uniform(1.5f, 2.5f), 0, 0};
      wall->size = {uniform(0.5f, 2), uniform(0.3f, 1.2f), 0.6f};
      colliders.push_back(wall);
      if (k % 2 == 0) {
        auto* piece = w.CreateObject(arm->name() + "piece", arm);
        piece->transform().SetLocalPosition({uniform(1, 3), 0, 0});
        piece->AddComponent<Listener>()->log = &log;
        auto* gem = piece->AddComponent<SphereCollider>();
        gem->radius = uniform(0.2f, 0.5f);
        gem->isTrigger = true;
        colliders.push_back(gem);
        blinking.push_back(piece);
      }
      if (k == 1) sliding.push_back(arm);
    }
  }
  auto touchingNow = [&] {
    std::set<std::pair<Collider*, Collider*>> now;
    for (size_t m = 0; m < 2; ++m)
      for (size_t o = 2; o < colliders.size(); ++o)
        if (Physics::Overlap(*colliders[m], *colliders[o])) now.emplace(colliders[m], colliders[o]);
    return now;
  };
  std::set<std::pair<Collider*, Collider*>> before;
  int starts = 0;
  for (int step = 0; step < 520; ++step) {
    for (size_t i = 0; i < sliding.size(); ++i)
      sliding[i]->transform().SetLocalPosition({0, 0, 0.8f * std::sin(0.1f * static_cast<float>(step + 3 * i))});
    if (step % 7 == 0) blinking[static_cast<size_t>(step) % blinking.size()]->SetActive(step % 14 != 0);
    log.clear();
    w.Step(0.02f);  // one physics step; nothing moves after it in the frame
    const auto now = touchingNow();
    std::vector<std::string> expected;
    for (bool triggers : {false, true})
      for (size_t m = 0; m < 2; ++m)
        for (size_t o = 2; o < colliders.size(); ++o) {
          std::pair<Collider*, Collider*> pair(colliders[m], colliders[o]);
          if (!now.count(pair) || before.count(pair)) continue;
          if ((colliders[m]->isTrigger || colliders[o]->isTrigger) != triggers) continue;
          expected.push_back(colliders[o]->gameObject()->name() + "<" + colliders[m]->gameObject()->name() + ":" +
                             (triggers ? 'T' : 'C'));
        }
    ASSERT_EQ(log, expected) << "step " << step;
    starts += static_cast<int>(expected.size());
    before = now;
  }
  EXPECT_GT(starts, 40);  // the flight meets the tunnel's parts, not only empty space
}
