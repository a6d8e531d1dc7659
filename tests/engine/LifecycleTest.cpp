#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"

using namespace Engine;

namespace {
struct Probe : Component {
  Probe() : Component(kUpdate | kFixedUpdate) {}
  std::string* log;
  void Awake() override { *log += "A"; }
  void OnEnable() override { *log += "E"; }
  void Start() override { *log += "S"; }
  void FixedUpdate() override { *log += "f"; }
  void Update() override { *log += "u"; }
  void OnDisable() override { *log += "D"; }
  void OnDestroy() override { *log += "X"; }
};
}  // namespace

TEST(Lifecycle, RunsInTheEngineOrder) {
  std::string log;
  World w;
  {
    World::BuildScope scope(w);
    auto* go = w.CreateObject("probe");
    go->AddComponent<Probe>()->log = &log;
    EXPECT_EQ(log, "");  // fields are set before Awake
  }
  EXPECT_EQ(log, "AE");
  w.Step(0.02f);  // one physics step, then the frame
  EXPECT_EQ(log, "AESfu");
  w.Step(0.01f);  // no step this frame
  EXPECT_EQ(log, "AESfuu");
  auto* go = w.roots().front();
  go->SetActive(false);
  EXPECT_EQ(log, "AESfuuD");
  w.Step(0.02f);
  EXPECT_EQ(log, "AESfuuD");
  go->SetActive(true);
  w.Destroy(go);
  EXPECT_EQ(log, "AESfuuDE");
  w.Step(0.01f);                   // 0.01 left over earlier, so one step falls in this frame
  EXPECT_EQ(log, "AESfuuDEfuDX");  // still there for the rest of the frame
  EXPECT_EQ(w.ObjectCount(), 0u);
}

// ---------------------------------------------------------------- active flags and enabling

#include "Probe.h"

using EngineTest::MakeProbe;

TEST(Lifecycle, AwakeWaitsUntilTheObjectIsFirstShownInTheHierarchy) {
  std::string log;
  World w;
  auto* parent = w.CreateObject("parent");
  parent->SetActive(false);
  auto* p = MakeProbe(w, "c", &log, parent);
  w.StepFrames(3);
  EXPECT_EQ(log, "");  // never active: never created
  p->gameObject()->SetActive(false);
  parent->SetActive(true);  // the child's own flag still holds it back
  EXPECT_EQ(log, "");
  p->gameObject()->SetActive(true);
  EXPECT_EQ(log, "AcEc");
  w.Step(0.02f);
  EXPECT_EQ(log, "AcEcScfcuc");
}

TEST(Lifecycle, EnableAndDisableFollowTheActiveStateOfEveryParent) {
  std::string log;
  World w;
  auto* root = MakeProbe(w, "r", &log);
  auto* mid = MakeProbe(w, "m", &log, root->gameObject());
  auto* leaf = MakeProbe(w, "l", &log, mid->gameObject());
  log.clear();
  struct Case {
    GameObject* object;
    bool active;
    const char* calls;  // what this change reports, in order
  } cases[] = {
      {root->gameObject(), false, "DrDmDl"},  // a parent first, then its subtree
      {leaf->gameObject(), false, ""},        // already inactive in the hierarchy
      {root->gameObject(), true, "ErEm"},     // the leaf stays off by its own flag
      {root->gameObject(), true, ""},         // no change, no call
      {leaf->gameObject(), true, "El"},      {mid->gameObject(), false, "DmDl"},
  };
  for (auto& c : cases) {
    log.clear();
    c.object->SetActive(c.active);
    EXPECT_EQ(log, c.calls) << c.object->name() << " -> " << c.active;
  }
  EXPECT_FALSE(leaf->gameObject()->activeInHierarchy());
  EXPECT_TRUE(leaf->gameObject()->activeSelf());
  EXPECT_EQ(root->awakes + mid->awakes + leaf->awakes, 3);  // created once, whatever happens later
}

TEST(Lifecycle, StartRunsOnceBeforeTheFirstFrameOrStepOfAnEnabledComponent) {
  std::string log;
  World w;
  EngineTest::Probe* p;
  {
    World::BuildScope scope(w);
    p = MakeProbe(w, "", &log);
    p->SetEnabled(false);  // before creation: created, but not enabled
  }
  EXPECT_EQ(log, "A");
  w.StepFrames(3, 0.02f);
  EXPECT_EQ(log, "A");  // a disabled component is not started
  p->SetEnabled(true);
  w.Step(0.01f);  // no physics step in this frame
  EXPECT_EQ(log, "AESu");
  p->SetEnabled(false);
  p->SetEnabled(true);
  p->gameObject()->SetActive(false);
  p->gameObject()->SetActive(true);
  w.Step(0.01f);
  EXPECT_EQ(p->starts, 1);
  EXPECT_EQ(log, "AESuDEDEfu");
}

namespace {
// Instantiates a copy of a template from its own Awake, as spawners do.
struct Spawner : Component {
  std::string* log;
  Prefab prefab;
  GameObject* spawned = nullptr;
  EngineTest::Probe* spawnedProbe = nullptr;
  void Awake() override {
    *log += "<";
    spawned = world().Instantiate(prefab);
    spawnedProbe = spawned->GetComponent<EngineTest::Probe>();
    *log += spawnedProbe->awakes == 1 ? "ready" : "not-ready";
    *log += ">";
  }
  void OnEnable() override { *log += "spawner-enabled "; }
};
}  // namespace

TEST(Lifecycle, AnInstantiateInsideAwakeHandsBackACopyThatIsAlreadyCreated) {
  std::string log;
  World w;
  Prefab copy{"Copy", [&log](World& world) {
                auto* go = world.CreateObject("Copy");
                auto* p = go->AddComponent<EngineTest::Probe>();
                p->log = &log, p->name = "c";
                return go;
              }};
  {
    World::BuildScope scope(w);
    auto* s = w.CreateObject("spawner")->AddComponent<Spawner>();
    s->log = &log;
    s->prefab = copy;
    auto* later = w.CreateObject("later")->AddComponent<EngineTest::Probe>();
    later->log = &log, later->name = "L";
  }
  // The copy is created and enabled inside the spawner's Awake; the scene's other objects
  // wait for their own turn.
  EXPECT_EQ(log, "<AcEcready>spawner-enabled ALEL");
}
