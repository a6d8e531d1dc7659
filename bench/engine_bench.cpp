// The engine's hot paths: one frame over many components with a per-frame operation, resuming
// routines, sending a named message, and raising an event.

#include <benchmark/benchmark.h>

#include "core/Event.h"
#include "core/Routine.h"
#include "engine/GameObject.h"
#include "engine/World.h"

using namespace Engine;

namespace {

struct Ticker : Component {
  Ticker() : Component(kUpdate) {}
  float elapsed = 0;
  void Update() override { elapsed += world().deltaTime(); }
};

// One frame of a scene with `n` components that each do a little every frame, one per object,
// with a physics step most frames as at 60 fps.
void BM_Frame(benchmark::State& state) {
  World w;
  auto n = static_cast<int>(state.range(0));
  {
    World::BuildScope scope(w);
    for (int i = 0; i < n; ++i) w.CreateObject("ticker")->AddComponent<Ticker>();
  }
  w.Step(1.0f / 60);
  for (auto _ : state) w.Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1000)->Arg(10000);

struct Waiter : Component {
  Routine EveryFrame() {
    for (;;) co_await Engine::WaitForNextFrame{};
  }
};

// A frame in which `n` routines each resume once; items are resumes.
void BM_ResumeRoutines(benchmark::State& state) {
  World w;
  auto* waiter = w.CreateObject("waiter")->AddComponent<Waiter>();
  auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) waiter->StartRoutine(waiter->EveryFrame());
  w.Step(1.0f / 60);
  for (auto _ : state) w.Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * n);  // resumes per second
}
BENCHMARK(BM_ResumeRoutines)->Arg(1)->Arg(1000);

struct Controller : Component {
  int score = 0;
  void AddScore() { ++score; }
  void GameOver(float) {}
  void Live() {}
  KRV_MESSAGES(Controller, KRV_MESSAGE(Controller, GameOver), KRV_MESSAGE(Controller, Live),
               KRV_MESSAGE(Controller, AddScore))
};
struct Bystander : Component {};

// The controller's object as a section finds it: a few components, one of which answers.
GameObject* MakeController(World& w) {
  auto* go = w.CreateObject("GameController");
  go->AddComponent<Bystander>();
  go->AddComponent<Bystander>();
  go->AddComponent<Controller>();
  return go;
}

void BM_SendMessageByName(benchmark::State& state) {
  World w;
  auto* go = MakeController(w);
  for (auto _ : state) go->SendMessage("AddScore");
  benchmark::DoNotOptimize(go->GetComponent<Controller>()->score);
}
BENCHMARK(BM_SendMessageByName);

void BM_SendMessageById(benchmark::State& state) {
  World w;
  auto* go = MakeController(w);
  static const auto id = Engine::MessageId::Of("AddScore");
  for (auto _ : state) go->SendMessage(id, Engine::MessageArg::Number(1));
  benchmark::DoNotOptimize(go->GetComponent<Controller>()->score);
}
BENCHMARK(BM_SendMessageById);

// Raising an event with `n` component listeners (a button's click has one, a screen's close a few).
void BM_RaiseEvent(benchmark::State& state) {
  World w;
  auto* go = MakeController(w);
  auto* c = go->GetComponent<Controller>();
  Event e;
  for (int i = 0; i < state.range(0); ++i) e.AddListener(c, &Controller::AddScore);
  for (auto _ : state) e.Invoke();
  benchmark::DoNotOptimize(c->score);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaiseEvent)->Arg(1)->Arg(4);

}  // namespace

BENCHMARK_MAIN();
