// The cost of one Restart: the whole Game scene destroyed and built again, as at the end of
// every run, up to the new scene's first frame (its components started, the menu shown).
//
//   build/native/bench/bench_meta
//
// BM_ReloadObjects/N reloads a plain scene of N objects, BM_RestartSized/N restarts the Game
// scene grown by N such objects: both costs should grow in step with N.
// BM_MenuFrame is one frame of the menu, for comparison: Restart minus two of those is the reload
// itself. The Sqlite variant stores settings in a file, as the game does on the desktop.
// The counter `allocations` is the heap allocations (operator new) of one Restart.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "content/Scenes.h"
#include "content/game/GameScene.h"
#include "core/MemorySettings.h"
#include "core/Routine.h"
#include "core/Settings.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "engine/services/DebugLog.h"
#include "engine/services/Services.h"
#include "engine/settings/SqliteSettings.h"
#include "run/KRVGameController.h"

namespace {
// Counted by every operator new of this program (below); one thread allocates at a time here.
size_t allocationCount = 0;
}  // namespace

// g++ takes a free of what this operator new gave, once inlined, for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(size_t size) {
  ++allocationCount;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t /*size*/) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

constexpr float kFrame = 1.0f / 60;

// Allocations per iteration, as a counter.
struct AllocationsPerIteration {
  size_t start = allocationCount;
  void Report(benchmark::State& state) const {
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocationCount - start), benchmark::Counter::kAvgIterations);
  }
};

struct Game {
  std::unique_ptr<Engine::SettingsStore> settings;
  std::unique_ptr<Engine::World> world;
  explicit Game(std::unique_ptr<Engine::SettingsStore> store) : settings(std::move(store)) {
    Engine::Debug::SetSink([](Engine::Debug::Level, std::string_view) {});
    Engine::ServiceConfig config;
    config.Set("ads.androidAppKey", "bench-app-key");
    config.Set("attribution.level5Token", "bench05");
    world = std::make_unique<Engine::World>(1);
    world->UseSettings(settings.get());
    Engine::Services::Configure(*world, {config, "", 1});
    Korvanta::Content::RegisterScenes(*world);
    world->LoadSceneNow(Korvanta::Content::DefaultScene);
    world->StepFrames(3);
  }
  ~Game() {
    world.reset();
    Engine::Debug::SetSink(nullptr);
  }
  void Restart() {
    world->FindObjectOfType<Korvanta::KRVGameController>()->Restart();
    world->Step(kFrame);  // the reload happens at the end of this frame
    world->Step(kFrame);  // the new scene's first frame: Start of every component
  }
};

void BM_Restart(benchmark::State& state) {
  Game game(std::make_unique<Engine::MemorySettings>());
  const AllocationsPerIteration allocations;
  for (auto _ : state) game.Restart();
  allocations.Report(state);
  state.counters["objects"] = static_cast<double>(game.world->ObjectCount());
  state.counters["routines"] = static_cast<double>(game.world->RunningRoutines());
}
BENCHMARK(BM_Restart)->Unit(benchmark::kMillisecond);

void BM_Restart_Sqlite(benchmark::State& state) {
  std::string path = "/tmp/korvanta-bench-meta.db";
  for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
  {
    Game game(std::make_unique<Engine::SqliteSettings>(path));
    for (auto _ : state) game.Restart();
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
}
BENCHMARK(BM_Restart_Sqlite)->Unit(benchmark::kMillisecond);

// A reload of a plain scene of N objects shaped like the game's: groups of twelve under one
// parent each, every object with a collider, a routine waiting for the next frame, and a
// component updated every frame. The cost per object should stay flat as N grows.
struct Ticker : Engine::Component {
  Ticker() : Engine::Component(Engine::kUpdate) {}
  int ticks = 0;
  void Update() override { ++ticks; }
  void Start() override { StartRoutine(Wait()); }
  Engine::Routine Wait() {
    for (;;) co_await Engine::WaitForNextFrame{};
  }
};

void BM_ReloadObjects(benchmark::State& state) {
  const auto objects = static_cast<int>(state.range(0));
  Engine::World world(1);
  world.RegisterScene("Plain", [objects](Engine::World& w) {
    Engine::GameObject* group = nullptr;
    for (int i = 0; i < objects; ++i) {
      if (i % 12 == 0) group = w.CreateObject("Group");
      auto* go = w.CreateObject("Piece", group);
      const int column = i % 12, row = i / 12;  // twelve to a group
      go->transform().SetLocalPosition({static_cast<float>(column), 0, static_cast<float>(row)});
      go->AddComponent<Engine::BoxCollider>();
      go->AddComponent<Ticker>();
    }
  });
  world.LoadSceneNow("Plain");
  world.StepFrames(2);
  for (auto _ : state) {
    world.LoadScene("Plain");
    world.Step(kFrame);  // the reload, at the end of the frame
    world.Step(kFrame);  // the new scene's first frame
  }
  state.SetComplexityN(state.range(0));
  state.counters["objects"] = static_cast<double>(world.ObjectCount());
  state.counters["us_per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(world.ObjectCount()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReloadObjects)
    ->RangeMultiplier(2)
    ->Range(500, 8000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// BM_Restart with the Game scene grown by N objects shaped like the plain scene's (groups of
// twelve, each with a collider, a waiting routine and a per-frame component): the time per
// Restart should grow in step with the objects, at about what one such object costs.
void BM_RestartSized(benchmark::State& state) {
  const auto extra = static_cast<int>(state.range(0));
  Game game(std::make_unique<Engine::MemorySettings>());
  game.world->RegisterScene(Korvanta::Content::DefaultScene, [extra](Engine::World& w) {
    Korvanta::Content::BuildGameScene(w);
    Engine::GameObject* group = nullptr;
    for (int i = 0; i < extra; ++i) {
      if (i % 12 == 0) group = w.CreateObject("Extra");
      auto* go = w.CreateObject("Piece", group);
      const int column = i % 12, row = i / 12;  // twelve to a group, out of the plane's way
      go->transform().SetLocalPosition({static_cast<float>(column), -50, static_cast<float>(row)});
      go->AddComponent<Engine::BoxCollider>();
      go->AddComponent<Ticker>();
    }
  });
  game.Restart();  // into the grown scene
  const AllocationsPerIteration allocations;
  for (auto _ : state) game.Restart();
  allocations.Report(state);
  state.SetComplexityN(static_cast<int64_t>(game.world->ObjectCount()));
  state.counters["objects"] = static_cast<double>(game.world->ObjectCount());
}
BENCHMARK(BM_RestartSized)
    ->Arg(0)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_MenuFrame(benchmark::State& state) {
  Game game(std::make_unique<Engine::MemorySettings>());
  for (auto _ : state) game.world->Step(kFrame);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
