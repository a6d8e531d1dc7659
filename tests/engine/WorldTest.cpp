#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Probe.h"
#include "engine/World.h"

using namespace Engine;
using EngineTest::MakeProbe;
using EngineTest::Probe;

// ---------------------------------------------------------------- the frame loop and time

TEST(WorldStep, RunsFixedStepsOfGameTimeWithACappedCatchUp) {
  struct Case {
    const char* what;
    float timeScale;
    std::vector<float> frames;  // real seconds of each frame
    int steps;
    double gameTime;
  } cases[] = {
      {"one second at 60 fps", 1, std::vector<float>(60, 1.0f / 60), 50, 1.0},
      {"half speed", 0.5f, std::vector<float>(60, 1.0f / 60), 25, 0.5},
      {"double speed", 2, std::vector<float>(30, 1.0f / 60), 50, 1.0},
      {"a stall of five seconds is capped", 1, {5.0f}, 16, 1.0 / 3},
      {"the remainder of a capped frame carries over", 1, {5.0f, 0.01f}, 17, 1.0 / 3 + 0.01},
      {"stopped time: no steps", 0, std::vector<float>(60, 1.0f / 60), 0, 0},
  };
  for (auto& c : cases) {
    World w;
    w.time().timeScale = c.timeScale;
    auto* p = MakeProbe(w, "p");
    for (float dt : c.frames) w.Step(dt);
    EXPECT_EQ(p->fixedUpdates, c.steps) << c.what;
    EXPECT_EQ(p->updates, static_cast<int>(c.frames.size())) << c.what << ": every frame runs";
    EXPECT_NEAR(w.time().time, c.gameTime, 1e-4) << c.what;
    EXPECT_LE(w.time().deltaTime, w.time().maximumDeltaTime + 1e-6f) << c.what;
  }
}

TEST(WorldStep, DeltaTimeIsTheStepLengthInsideAStepAndScaledFrameTimeOutside) {
  struct Reader : Component {
    Reader() : Component(kUpdate | kFixedUpdate) {}
    std::vector<float> fixed, frame;
    void FixedUpdate() override { fixed.push_back(world().deltaTime()); }
    void Update() override { frame.push_back(world().deltaTime()); }
  };
  World w;
  w.time().timeScale = 0.5f;
  auto* r = w.CreateObject("r")->AddComponent<Reader>();
  w.Step(0.1f);
  ASSERT_EQ(r->fixed.size(), 2u);
  EXPECT_FLOAT_EQ(r->fixed[0], 0.02f);
  ASSERT_EQ(r->frame.size(), 1u);
  EXPECT_FLOAT_EQ(r->frame[0], 0.05f);
}

TEST(WorldStep, OnlyComponentsThatOptInAreVisited) {
  World w;
  auto* none = MakeProbe(w, "none", nullptr, nullptr, kNoUpdate);
  auto* late = MakeProbe(w, "late", nullptr, nullptr, kLateUpdate);
  auto* all = MakeProbe(w, "all", nullptr, nullptr, kUpdate | kFixedUpdate | kLateUpdate);
  w.StepFrames(5, 0.02f);
  EXPECT_EQ(none->updates + none->fixedUpdates + none->lateUpdates, 0);
  EXPECT_EQ(none->starts, 1);  // every component starts, whatever it opted into
  EXPECT_EQ(late->lateUpdates, 5);
  EXPECT_EQ(late->updates, 0);
  EXPECT_EQ(all->updates + all->fixedUpdates + all->lateUpdates, 15);
}

TEST(WorldStep, AFrameHookMayAddHooksWhileTheHooksRun) {
  // A service made in the middle of a frame (the HTTP client that the board's first send asks
  // for) adds its hook while the others run.
  World w;
  std::vector<std::string> ran;
  w.preUpdate.push_back([&] {
    ran.push_back("first");
    if (w.time().frameCount != 1) return;
    for (int i = 0; i < 8; ++i) w.preUpdate.push_back([&ran, i] { ran.push_back("added " + std::to_string(i)); });
  });
  w.Step(0.02f);
  w.Step(0.02f);
  std::vector<std::string> frame = {"first"};
  for (int i = 0; i < 8; ++i) frame.push_back("added " + std::to_string(i));
  std::vector<std::string> both = frame;
  both.insert(both.end(), frame.begin(), frame.end());
  EXPECT_EQ(ran, both)
      << "hooks added in a frame run in that frame, after the one that added them, and in every frame after";
}

// ---------------------------------------------------------------- objects

TEST(World, DestroyTakesEffectAtTheEndOfTheFrame) {
  std::string log;
  World w;
  auto* victim = MakeProbe(w, "v", &log);
  victim->gameObject()->SetTag("Player");
  Weak<GameObject> weak = victim->gameObject();
  struct Killer : Component {
    Killer() : Component(kUpdate) {}
    GameObject* target;
    bool foundAfterDestroy = true;
    void Update() override {
      world().Destroy(target);
      foundAfterDestroy = world().FindWithTag("Player") != nullptr;
    }
  };
  auto* k = w.CreateObject("killer")->AddComponent<Killer>();
  k->target = victim->gameObject();
  log.clear();
  w.Step(0.01f);
  EXPECT_FALSE(k->foundAfterDestroy);  // finds skip what is on its way out
  EXPECT_EQ(log, "SvuvDvXv");          // but it ran its frame, then went
  EXPECT_FALSE(weak);
  EXPECT_EQ(w.FindWithTag("Player"), nullptr);
  EXPECT_EQ(w.ObjectCount(), 1u);
}

TEST(World, DestroyingAnObjectAndItsChildInOneFrameDestroysEachOnce) {
  // The child may be queued before or after its parent; either way each goes once.
  for (bool childFirst : {false, true}) {
    World w;
    auto* parent = MakeProbe(w, "p");
    auto* child = MakeProbe(w, "c", nullptr, parent->gameObject());
    auto* grandchild = MakeProbe(w, "g", nullptr, child->gameObject());
    int destroyed = 0;
    struct Counter : Component {
      int* n;
      void OnDestroy() override { ++*n; }
    };
    for (auto* go : {parent->gameObject(), child->gameObject(), grandchild->gameObject()})
      go->AddComponent<Counter>()->n = &destroyed;
    if (childFirst) w.Destroy(child->gameObject());
    w.Destroy(parent->gameObject());
    if (!childFirst) w.Destroy(grandchild->gameObject());
    w.Step(0.01f);
    EXPECT_EQ(destroyed, 3) << childFirst;
    EXPECT_EQ(w.ObjectCount(), 0u) << childFirst;
  }
}

TEST(World, ADestroyDuringDestructionStillHappensThisFrame) {
  World w;
  auto* second = w.CreateObject("second");
  struct Chain : Component {
    GameObject* next;
    void OnDestroy() override { world().Destroy(next); }
  };
  auto* first = w.CreateObject("first");
  first->AddComponent<Chain>()->next = second;
  w.Destroy(first);
  w.Step(0.01f);
  EXPECT_EQ(w.ObjectCount(), 0u);
}

TEST(World, DestroyingOneComponentKeepsItsObject) {
  World w;
  auto* p = MakeProbe(w, "p");
  auto* go = p->gameObject();
  w.Destroy(p);
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);  // gone for lookups at once
  w.Step(0.01f);
  EXPECT_EQ(go->components().size(), 0u);
  EXPECT_EQ(w.ObjectCount(), 1u);
}

TEST(World, InstantiateBuildsAFreshNamedCopyEachTime) {
  World w;
  int builds = 0;
  Prefab ring{"Ring", [&builds](World& world) {
                ++builds;
                auto* root = world.CreateObject("Ring");
                world.CreateObject("Wall", root)->AddComponent<Probe>();
                return root;
              }};
  auto* parent = w.CreateObject("Track");
  parent->transform().SetPosition({0, 0, 10});
  auto* a = w.Instantiate(ring, Vec3(1, 2, 3), Math::Euler(0, 0, 90), parent);
  auto* b = w.Instantiate(ring);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(a->name(), "Ring(Clone)");
  EXPECT_EQ(b->name(), "Ring(Clone)");
  EXPECT_NE(a->Find("Wall"), b->Find("Wall"));
  EXPECT_EQ(a->parent(), parent);
  EXPECT_NEAR(glm::distance(a->transform().position(), Vec3(1, 2, 3)), 0, 1e-5);  // given in world space
  EXPECT_NEAR(a->transform().eulerAngles().z, 90, 1e-3);
  EXPECT_EQ(a->Find("Wall")->GetComponent<Probe>()->awakes, 1);
  EXPECT_EQ(w.Instantiate(Prefab{}), nullptr);  // an unset template copies to nothing
}

TEST(World, FindingByTagOrKindSkipsInactiveObjectsUnlessAsked) {
  World w;
  auto* shown = MakeProbe(w, "shown");
  auto* hidden = MakeProbe(w, "hidden");
  hidden->gameObject()->SetTag("wall");
  shown->gameObject()->SetTag("wall");
  hidden->gameObject()->SetActive(false);
  EXPECT_EQ(w.FindGameObjectsWithTag("wall"), std::vector<GameObject*>{shown->gameObject()});
  EXPECT_EQ(w.FindObjectsOfType<Probe>().size(), 1u);
  EXPECT_EQ(w.FindObjectsOfType<Probe>(true).size(), 2u);
  shown->gameObject()->SetTag("Untagged");
  EXPECT_EQ(w.FindWithTag("wall"), nullptr);
}

namespace {
struct Loud : Probe {};  // a kind of Probe
struct Quiet : Component {};
}  // namespace

// Several kinds in one walk: each list is what FindObjectsOfType gives for its kind alone.
TEST(World, FindingSeveralKindsAtOnceGivesEachKindsOwnList) {
  World w;
  auto* top = MakeProbe(w, "top");
  top->gameObject()->AddComponent<Quiet>();
  auto* hidden = w.CreateObject("hidden", top->gameObject());
  hidden->AddComponent<Loud>();
  hidden->SetActive(false);
  w.CreateObject("child", hidden)->AddComponent<Quiet>();
  auto* second = w.CreateObject("second");
  second->AddComponent<Quiet>();
  second->AddComponent<Loud>();
  second->AddComponent<Probe>();
  for (bool includeInactive : {false, true}) {
    SCOPED_TRACE(includeInactive);
    auto [probes, quiets, louds] = w.FindObjectsOfTypes<Probe, Quiet, Loud>(includeInactive);
    EXPECT_EQ(probes, w.FindObjectsOfType<Probe>(includeInactive));
    EXPECT_EQ(quiets, w.FindObjectsOfType<Quiet>(includeInactive));
    EXPECT_EQ(louds, w.FindObjectsOfType<Loud>(includeInactive));
    EXPECT_EQ(probes.size(), includeInactive ? 4u : 3u);
  }
}

TEST(World, AnObjectCannotBecomeAChildOfItsOwnSubtree) {
  World w;
  auto* a = w.CreateObject("a");
  auto* b = w.CreateObject("b", a);
  auto* c = w.CreateObject("c", b);
  a->SetParent(c);
  a->SetParent(a);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(c->Path(), "a/b/c");
  EXPECT_EQ(a->Find("b/c"), c);
  c->SetParent(nullptr);
  EXPECT_EQ(w.roots().size(), 2u);
}

// ---------------------------------------------------------------- scenes

namespace {
// Keeps one copy alive across loads and destroys each newly loaded copy of itself.
struct Survivor : Component {
  static inline Weak<Survivor> instance;
  int runsSeen = 0;
  void Awake() override {
    if (instance) {
      world().Destroy(gameObject());
      return;
    }
    instance = this;
    world().DontDestroyOnLoad(gameObject());
  }
  void OnDestroy() override {
    if (instance.get() == this) instance.reset();
  }
};
struct Counted : Component {
  static inline int created = 0;
  int state = 0;
  void Awake() override { ++created; }
};
}  // namespace

TEST(Scenes, AReloadRebuildsTheSceneAndKeepsOnlyTheObjectsMarkedToSurvive) {
  World w;
  w.RegisterScene("Game", [](World& world) {
    world.CreateObject("Survivor")->AddComponent<Survivor>();
    auto* holder = world.CreateObject("Holder");
    world.CreateObject("Child", holder)->AddComponent<Counted>();
  });
  Counted::created = 0;
  ASSERT_TRUE(w.LoadSceneNow("Game"));
  Survivor::instance->runsSeen = 1;
  for (int load = 2; load <= 4; ++load) {
    w.FindObjectOfType<Counted>()->state = 7;
    w.LoadScene("Game");
    EXPECT_TRUE(w.loadPending());
    EXPECT_EQ(w.FindObjectOfType<Counted>()->state, 7);  // applied when the frame ends
    w.Step(0.01f);
    w.Step(0.01f);  // the newly loaded copy of the survivor is gone by now
    EXPECT_EQ(w.FindObjectsOfType<Survivor>().size(), 1u) << load;
    EXPECT_EQ(Survivor::instance->runsSeen, 1) << "the survivor keeps its state";
    EXPECT_EQ(Counted::created, load);
    EXPECT_EQ(w.FindObjectOfType<Counted>()->state, 0) << "created anew";
    EXPECT_EQ(w.ObjectCount(), 3u);
  }
  EXPECT_EQ(w.sceneLoads(), 4);
  EXPECT_EQ(w.activeSceneName(), "Game");
  w.LoadScene("Nowhere");  // unknown: said on stderr, nothing changes
  EXPECT_FALSE(w.loadPending());
}

namespace {
// A service that outlives scene loads, with an event of its own (like the ad service).
struct Service : Component {
  Event OnDone;
};
// A scene's component listening to the service in every form game code uses.
struct SceneListener : Component {
  static inline int calls = 0;
  Service* service = nullptr;
  void Heard() { ++calls; }
  void Awake() override {
    static const char tag = 0;
    service->OnDone.AddListener(this, &SceneListener::Heard);
    service->OnDone.AddListener(this, &tag, [this] { Heard(); });
    service->OnDone.AddListener(this, [this] { Heard(); });
    service->OnDone.AddListener(gameObject(), [this] { Heard(); });  // the layout's form
  }
};
}  // namespace

// Nobody removes these listeners; the scene load that frees their components must.
TEST(Scenes, ListenersOfAFreedSceneNeverRunFromAnEventThatSurvivesTheLoad) {
  World w;
  auto* keep = w.CreateObject("Service");
  auto* service = keep->AddComponent<Service>();
  w.DontDestroyOnLoad(keep);
  w.RegisterScene("Game", [service](World& world) {
    world.CreateObject("Listener")->AddComponent<SceneListener>()->service = service;
  });
  ASSERT_TRUE(w.LoadSceneNow("Game"));
  SceneListener::calls = 0;
  service->OnDone.Invoke();
  EXPECT_EQ(SceneListener::calls, 4);
  ASSERT_TRUE(w.LoadSceneNow("Game"));
  EXPECT_EQ(service->OnDone.ListenerCount(), 4u) << "only the new scene's listeners";
  SceneListener::calls = 0;
  service->OnDone.Invoke();
  EXPECT_EQ(SceneListener::calls, 4);
  w.Destroy(w.FindObjectOfType<SceneListener>());  // one component alone goes the same way
  w.Step(0.01f);
  EXPECT_EQ(service->OnDone.ListenerCount(), 1u) << "the object's own listener stays with it";
}

// ---------------------------------------------------------------- timed calls

TEST(Timers, InvokeAndInvokeRepeatingRunInGameTime) {
  struct Case {
    const char* what;
    float timeScale;
    float delay, rate;  // rate < 0: once
    float seconds;      // real time stepped at 50 fps
    int calls;
  } cases[] = {
      {"once, before it is due", 1, 0.5f, -1, 0.46f, 0},
      {"once, when due", 1, 0.5f, -1, 0.52f, 1},
      {"once, long after", 1, 0.5f, -1, 3, 1},
      {"half speed delays it", 0.5f, 0.5f, -1, 0.9f, 0},
      {"repeating", 1, 0.1f, 0.1f, 1.01f, 10},                                 // at 0.1, 0.2 ... 1.0
      {"repeating faster than frames keeps count", 1, 0, 0.007f, 1.01f, 146},  // 0 ... 1.015
      {"stopped time", 0, 0.1f, 0.1f, 1, 0},
  };
  for (auto& c : cases) {
    World w;
    w.time().timeScale = c.timeScale;
    auto* p = MakeProbe(w, "p");
    int calls = 0;
    if (c.rate < 0)
      p->Invoke([&] { ++calls; }, c.delay);
    else
      p->InvokeRepeating([&] { ++calls; }, c.delay, c.rate);
    w.StepSeconds(c.seconds, 0.02f);
    EXPECT_EQ(calls, c.calls) << c.what;
  }
}

TEST(Timers, CancelledOrDestroyedOwnersGetNoMoreCalls) {
  World w;
  auto* cancelled = MakeProbe(w, "c");
  auto* destroyed = MakeProbe(w, "d");
  int calls = 0;
  cancelled->InvokeRepeating([&] { ++calls; }, 0.1f, 0.1f);
  destroyed->Invoke([&] { ++calls; }, 0.1f);
  EXPECT_TRUE(cancelled->IsInvoking());
  cancelled->CancelInvoke();
  EXPECT_FALSE(cancelled->IsInvoking());
  w.Destroy(destroyed->gameObject());
  w.StepSeconds(1, 0.02f);
  EXPECT_EQ(calls, 0);
}

// ---------------------------------------------------------------- holds on game time

TEST(TimeHold, GameStandsStillWhileHeldAndGoesOnWhereItWasWhenReleased) {
  World w;
  auto* p = MakeProbe(w, "p");
  int frameWaits = 0, secondWaits = 0, timerCalls = 0;
  p->StartRoutine([](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await WaitForNextFrame{};
    }
  }(frameWaits));
  p->StartRoutine([](int& n) -> Routine {
    for (;;) {
      co_await WaitForSeconds{0.1f};
      ++n;
    }
  }(secondWaits));
  p->InvokeRepeating([&] { ++timerCalls; }, 0.1f, 0.1f);
  auto* doomed = w.CreateObject("doomed");
  w.Destroy(doomed, 0.5f);
  auto alive = doomed->aliveToken();
  w.StepSeconds(0.25f, 0.02f);

  struct Counts {
    double time, unscaled;
    int fixed, updates, frames, seconds, timers;
  };
  auto now = [&] {
    return Counts{w.time().time, w.time().unscaledTime, p->fixedUpdates, p->updates,
                  frameWaits,    secondWaits,           timerCalls};
  };
  Counts before = now();
  w.HoldTime("advertisement", true);
  w.StepSeconds(2, 0.02f);
  Counts held = now();
  EXPECT_TRUE(w.timeHeld());
  EXPECT_DOUBLE_EQ(held.time, before.time) << "game time";
  EXPECT_EQ(w.time().deltaTime, 0.0f);
  EXPECT_EQ(held.fixed, before.fixed) << "physics steps";
  EXPECT_EQ(held.frames, before.frames) << "a routine waiting for the next frame";
  EXPECT_EQ(held.seconds, before.seconds) << "a routine waiting for seconds";
  EXPECT_EQ(held.timers, before.timers) << "timed calls";
  EXPECT_FALSE(alive.expired()) << "a delayed destruction";
  EXPECT_GT(held.updates, before.updates + 90) << "frames still run, for the UI";
  EXPECT_NEAR(held.unscaled - before.unscaled, 2, 1e-3) << "real time goes on";

  w.HoldTime("advertisement", false);
  w.StepSeconds(0.3f, 0.02f);
  Counts after = now();
  EXPECT_NEAR(after.time - held.time, 0.3, 1e-4);
  EXPECT_GE(after.fixed - held.fixed, 14);
  EXPECT_GE(after.seconds - held.seconds, 2);
  EXPECT_GE(after.timers - held.timers, 2);
  EXPECT_GT(after.frames, held.frames);
  EXPECT_TRUE(alive.expired()) << "0.25 + 0.3 s of game time have passed";
}

TEST(TimeHold, ReleasingOneReasonKeepsTheOthersAndTheGamesOwnPause) {
  struct Case {
    const char* what;
    std::vector<std::string> held;  // reasons held, then the first one released
    float timeScale;                // the game's own pause sets 0
    bool runsAfterRelease;
  } cases[] = {
      {"one reason", {"advertisement"}, 1, true},
      {"held twice under one reason, released once", {"advertisement", "advertisement"}, 1, true},
      {"another reason still holds", {"advertisement", "tutorial"}, 1, false},
      {"the game paused itself meanwhile", {"advertisement"}, 0, false},
  };
  for (auto& c : cases) {
    World w;
    for (auto& r : c.held) w.HoldTime(r, true);
    w.time().timeScale = c.timeScale;
    w.HoldTime(c.held.front(), false);
    EXPECT_FALSE(w.timeHeldFor(c.held.front())) << c.what;
    w.StepSeconds(0.5f, 0.02f);
    EXPECT_EQ(w.time().time > 0.4, c.runsAfterRelease) << c.what;
    EXPECT_EQ(w.time().timeScale, c.timeScale) << c.what << ": a hold never touches the game's time scale";
  }
}

namespace {
// Writes down what it sees of the other trees when it is disabled and destroyed.
struct Witness : Component {
  static inline std::vector<std::string> log;
  Weak<Witness> other;  // in another tree
  void OnDisable() override { log.push_back(gameObject()->name() + " off"); }
  void OnDestroy() override {
    auto* o = other.get();
    log.push_back(gameObject()->name() + " gone, sees " +
                  (o ? o->gameObject()->name() + (o->isActiveAndEnabled() ? " on" : " off") : "nothing"));
  }
};
}  // namespace

// A reload tears the scene down a tree at a time, each as if destroyed alone: a later tree is
// still on while an earlier one goes, and an earlier one is gone for a later one's last calls.
TEST(Scenes, AReloadTearsDownOneTreeAtATime) {
  World w;
  w.RegisterScene("Game", [](World& world) {
    auto* a = world.CreateObject("A");
    auto* b = world.CreateObject("B");
    world.CreateObject("B child", b);
    auto* wa = a->AddComponent<Witness>();
    auto* wb = b->AddComponent<Witness>();
    wa->other = wb;
    wb->other = wa;
    world.Find("B/B child")->AddComponent<Witness>()->other = wa;
  });
  ASSERT_TRUE(w.LoadSceneNow("Game"));
  w.Step(0.01f);
  Witness::log.clear();
  w.LoadScene("Game");
  w.Step(0.01f);
  const std::vector<std::string> expected = {
      "A off", "A gone, sees B on", "B off", "B child off", "B child gone, sees nothing", "B gone, sees nothing",
  };
  EXPECT_EQ(Witness::log, expected);
  EXPECT_EQ(w.ObjectCount(), 3u);
}

// ---------------------------------------------------------------- alive tokens

namespace {
// Asks for tokens only as it goes: a token is made at the first request, and one first asked
// for while its owner is being destroyed must expire with the owner all the same.
struct LateAsker : Component {
  std::vector<std::weak_ptr<void>>* tokens = nullptr;
  void OnDestroy() override {
    tokens->push_back(aliveToken());
    tokens->push_back(gameObject()->aliveToken());
    tokens->push_back(gameObject()->parent() ? gameObject()->parent()->aliveToken() : aliveToken());
  }
};
}  // namespace

TEST(World, AliveTokensExpireWithTheirOwnerWhenEverTheyWereFirstAskedFor) {
  enum class Way { DestroyObject, DestroyParent, DestroyComponent, ReloadScene };
  for (Way way : {Way::DestroyObject, Way::DestroyParent, Way::DestroyComponent, Way::ReloadScene}) {
    SCOPED_TRACE(static_cast<int>(way));
    std::vector<std::weak_ptr<void>> tokens;
    World w;
    w.RegisterScene("Game", [&tokens](World& world) {
      auto* parent = world.CreateObject("Parent");
      world.CreateObject("Child", parent)->AddComponent<LateAsker>()->tokens = &tokens;
    });
    ASSERT_TRUE(w.LoadSceneNow("Game"));
    w.Step(0.02f);
    GameObject* parent = w.Find("Parent");
    GameObject* child = w.Find("Parent/Child");
    auto* asker = child->GetComponent<LateAsker>();
    switch (way) {
      case Way::DestroyObject:
        w.Destroy(child);
        break;
      case Way::DestroyParent:
        w.Destroy(parent);
        break;
      case Way::DestroyComponent:
        w.Destroy(asker);
        break;
      case Way::ReloadScene:
        w.LoadScene("Game");
        break;
    }
    // Destroyed, but still there until the frame ends: a token asked for now is live.
    tokens.push_back(asker->aliveToken());
    if (way != Way::DestroyComponent) tokens.push_back(child->aliveToken());
    for (auto& t : tokens) EXPECT_FALSE(t.expired());
    w.Step(0.02f);
    // Asked for before the frame ended: the component's, the object's (unless only the
    // component goes); then in OnDestroy: the component's, the object's, the parent's.
    const std::vector<bool> stays = way == Way::DestroyComponent ? std::vector<bool>{false, false, true, true}
                                    : way == Way::DestroyObject  ? std::vector<bool>{false, false, false, false, true}
                                                                 : std::vector<bool>{false, false, false, false, false};
    ASSERT_EQ(tokens.size(), stays.size());
    for (size_t i = 0; i < tokens.size(); ++i) EXPECT_EQ(tokens[i].expired(), !stays[i]) << "token " << i;
  }
}
