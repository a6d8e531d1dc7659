// Start-up cost of the synthesised sound: the Game scene built in a fresh world for the first
// time in the process, the music loop and every clip of the game synthesised from their few
// numbers.
//
//   build/native/bench/bench_sound --benchmark_filter=GameBuild
//   build/native/bench/bench_sound --benchmark_filter='MusicLoop|EveryClip'
//
// GameBuildFirstInProcess and EveryClipSynthesised mean something only as the first of their
// process: the clips are made once per process.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/Scenes.h"
#include "content/game/GameSounds.h"
#include "content/scenery/Sounds.h"
#include "core/MemorySettings.h"
#include "core/Settings.h"
#include "engine/World.h"
#include "engine/audio/SoundSynth.h"
#include "engine/services/DebugLog.h"
#include "engine/services/Services.h"

namespace {

// The scene load and its first frame, as the page does before it shows anything.
void BuildGame() {
  Engine::MemorySettings settings;
  Engine::Debug::SetSink([](Engine::Debug::Level, std::string_view) {});
  Engine::ServiceConfig config;
  config.Set("ads.androidAppKey", "bench-app-key");
  config.Set("attribution.level5Token", "bench05");
  {
    Engine::World world(1);
    world.UseSettings(&settings);
    Engine::Services::Configure(world, {config, "", 1});
    Korvanta::Content::RegisterScenes(world);
    world.LoadSceneNow(Korvanta::Content::DefaultScene);
    world.Step(1.0f / 60);
    benchmark::DoNotOptimize(world.ObjectCount());
  }
  Engine::Debug::SetSink(nullptr);
}

void GameBuildFirstInProcess(benchmark::State& state) {
  for (auto _ : state) BuildGame();
}
BENCHMARK(GameBuildFirstInProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same build once the process has made it before, for comparison.
void GameBuildAgain(benchmark::State& state) {
  for (auto _ : state) BuildGame();
}
BENCHMARK(GameBuildAgain)->Unit(benchmark::kMillisecond);

void MusicLoop(benchmark::State& state) {
  const auto pattern = Korvanta::Content::Sounds::MusicPattern();
  for (auto _ : state) benchmark::DoNotOptimize(Engine::Synth::Render(pattern));
}
BENCHMARK(MusicLoop)->Unit(benchmark::kMillisecond);

// Every clip made and synthesised once: what the game pays, spread over the first time each
// is played (the clips are made once per process, so this runs once).
void EveryClipSynthesised(benchmark::State& state) {
  namespace S = Korvanta::Content::Sounds;
  for (auto _ : state) {
    for (const auto& clip :
         {S::Music(), S::Pickup(), S::LoadLevel(), S::StartGame(), S::PassWall(), S::Gem(), S::NearMiss(), S::Crash(),
          S::Revive(), S::ButtonPress(), S::ChestOpened(), S::Purchase(), S::LevelUp()})
      benchmark::DoNotOptimize(clip->samples().data());
  }
}
BENCHMARK(EveryClipSynthesised)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
