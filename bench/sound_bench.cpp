// Start-up cost of the synthesised sound: the music loop and every clip of the game, rendered
// from their few numbers.

#include <benchmark/benchmark.h>

#include "content/game/GameSounds.h"
#include "content/scenery/Sounds.h"
#include "platform/audio/SoundSynth.h"

namespace {

void MusicLoop(benchmark::State& state) {
  const auto pattern = Korvanta::Content::Sounds::MusicPattern();
  for (auto _ : state) benchmark::DoNotOptimize(Engine::Synth::Render(pattern));
}
BENCHMARK(MusicLoop)->Unit(benchmark::kMillisecond);

// Every clip once, as the first frame of the game asks for them (later calls are cached, so this
// runs once).
void EveryClipAtStart(benchmark::State& state) {
  namespace S = Korvanta::Content::Sounds;
  for (auto _ : state) {
    for (auto clip : {S::Music(), S::Pickup(), S::LoadLevel(), S::StartGame(), S::PassWall(), S::Gem(), S::NearMiss(),
                      S::Crash(), S::Revive(), S::ButtonPress(), S::ChestOpened(), S::Purchase(), S::LevelUp()})
      benchmark::DoNotOptimize(clip);
  }
}
BENCHMARK(EveryClipAtStart)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
