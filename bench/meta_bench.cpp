// The cost of one Restart: the whole Game scene destroyed and built again, as at the end of
// every run, up to the new scene's first frame (its components started, the menu shown).
//
//   build/native/bench/bench_meta
//
// BM_MenuFrame is one frame of the menu, for comparison: Restart minus two of those is the reload
// itself. The Sqlite variant stores settings in a file, as the game does on the desktop.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "core/MemorySettings.h"
#include "core/Settings.h"
#include "engine/World.h"
#include "engine/services/DebugLog.h"
#include "engine/services/Services.h"
#include "engine/settings/SqliteSettings.h"
#include "run/KRVGameController.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct Game {
  std::unique_ptr<Engine::SettingsStore> settings;
  std::unique_ptr<Engine::World> world;
  explicit Game(std::unique_ptr<Engine::SettingsStore> store) : settings(std::move(store)) {
    Engine::Debug::SetSink([](Engine::Debug::Level, std::string_view) {});
    Engine::Settings::Install(settings.get());
    Engine::ServiceConfig config;
    config.Set("ads.androidAppKey", "bench-app-key");
    config.Set("attribution.level5Token", "bench05");
    Engine::Services::Configure({config, "", 1});
    world = std::make_unique<Engine::World>(1);
    Korvanta::Content::RegisterScenes(*world);
    world->LoadSceneNow(Korvanta::Content::DefaultScene);
    world->StepFrames(3);
  }
  ~Game() {
    world.reset();
    Engine::Settings::Install(nullptr);
    Engine::Services::Reset();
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
  for (auto _ : state) game.Restart();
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

void BM_MenuFrame(benchmark::State& state) {
  Game game(std::make_unique<Engine::MemorySettings>());
  for (auto _ : state) game.world->Step(kFrame);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
