// The Game scene during a run, headless, with the autopilot flying (skill 1):
//
//   build/native/bench/bench_run
//
// BM_RunFrame: the CPU time of one frame (World::Step of 1/60 s) in steady flight; besides the
// mean, the median and 95th percentile of the frames (median_us, p95_us). The scene
// keeps about three and a half rings (two ahead, the rest behind the camera until they are
// removed); the argument keeps each ring that many units longer behind the camera, so /45 has
// about eight alive. The autopilot's own look at the scene before each frame is not counted;
// frames outside a run (a crash, the screens after it) are skipped.
// BM_RunRealTimeFactor: a headless session of the autopilot playing from the menu, crashes,
// screens and reloads included; the counters are game seconds per CPU second (realtime_factor)
// and per second of the wall clock (realtime_factor_wall), which also counts the time the
// process waited for a core.
// BM_DailyReplay/180: the replay of a daily try of 180 s (9000 physics steps) that the autopilot
// flew, with no screens (what the board does to verify a try); steps_per_second counts them.
// BM_DailyGhostStep: what the ghost adds per physics step of a daily try: its rig's step from the
// record and the pose set on its object (a 60 Hz frame runs 0 or 1 step, 5 in 6 frames one).
// BM_DailyRecordWrite/BM_DailyRecordRead: writing and reading the record of a daily try of 180 s
// the autopilot flew at skill 1, or the first 180 s of one at skill 0.9 (/90: its hand trembles at
// every step), in format 2 (the second argument 2) or format 1 (1); ns_per_step is the time per
// recorded step, bytes_per_minute the record's size.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/Boot.h"
#include "app/Options.h"
#include "content/daily/DailyReplay.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "run/DailyGhost.h"
#include "run/KRVGameController.h"
#include "run/KRVSection.h"
#include "run/daily/GhostFlight.h"
#include "utilities/KRVDestroyAfterDistance.h"

namespace {

constexpr float kFrame = 1.0f / 60;

double WallSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The value below which a share `q` of the samples lies (nearest rank).
double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  const auto k = static_cast<size_t>(std::llround(q * static_cast<double>(v.size() - 1)));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::unique_ptr<Korvanta::App::Game> BootGame(uint64_t seed, const std::string& day = "") {
  Korvanta::App::Options options;
  options.headless = true;
  options.seed = seed;
  options.daily = day;
  return Korvanta::App::Boot(options);
}

// Rings made from now on stay `extra` units longer behind the camera.
void KeepRingsLonger(Engine::World& world, float extra) {
  auto* gc = world.FindObjectOfType<Korvanta::KRVGameController>();
  if (!gc || extra <= 0 || gc->SpawnObject.name == "Section*") return;
  auto inner = gc->SpawnObject.build;
  gc->SpawnObject.name = "Section*";
  gc->SpawnObject.build = [inner, extra](Engine::World& w) {
    auto* ring = inner(w);
    if (auto* lifetime = ring->GetComponent<Korvanta::KRVDestroyAfterDistance>())
      lifetime->destroyAfterDistance += extra;
    return ring;
  };
}

void BM_RunFrame(benchmark::State& state) {
  const auto extra = static_cast<float>(state.range(0));
  auto game = BootGame(1);
  auto& world = *game->world;
  Korvanta::App::Autopilot pilot(world, 1, 1);
  // Into the run and on to the steady state: full speed, the tunnel filled ahead and behind.
  for (int i = 0; i < 60 * 30 || !pilot.flying(); ++i) {
    KeepRingsLonger(world, extra);
    pilot.BeforeFrame();
    world.Step(kFrame);
  }
  double sections = 0, frames = 0;
  std::vector<double> times;
  for (auto _ : state) {
    for (;;) {
      KeepRingsLonger(world, extra);  // again after a reload
      pilot.BeforeFrame();
      bool flying = pilot.flying() && !Korvanta::KRVGameController::isPaused(world);
      double t0 = CpuSeconds();
      world.Step(kFrame);
      double t1 = CpuSeconds();
      if (flying && !Korvanta::KRVGameController::isPaused(world)) {
        state.SetIterationTime(t1 - t0);
        times.push_back(t1 - t0);
        break;
      }
    }
    sections += static_cast<double>(world.FindObjectsOfType<Korvanta::KRVSection>().size());
    frames += 1;
  }
  state.counters["sections_alive"] = sections / frames;
  state.counters["objects"] = static_cast<double>(world.ObjectCount());
  state.counters["median_us"] = Percentile(times, 0.5) * 1e6;
  state.counters["p95_us"] = Percentile(times, 0.95) * 1e6;
}
// From the scene as it is (about 3.5 rings alive) to 18.5 rings; /45 (8 rings) is the figure
// kept from one change to the next.
BENCHMARK(BM_RunFrame)
    ->Arg(0)
    ->Arg(20)
    ->Arg(45)
    ->Arg(75)
    ->Arg(105)
    ->Arg(150)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

void BM_RunRealTimeFactor(benchmark::State& state) {
  const double gameSeconds = static_cast<double>(state.range(0));
  double game = 0, cpu = 0, wall = 0;
  for (auto _ : state) {
    auto session = BootGame(7);
    auto& world = *session->world;
    Korvanta::App::Autopilot pilot(world, 1, 7);
    double start = world.time().time;
    double t0 = CpuSeconds(), w0 = WallSeconds();
    while (world.time().time - start < gameSeconds) {
      pilot.BeforeFrame();
      world.Step(kFrame);
    }
    cpu += CpuSeconds() - t0;
    wall += WallSeconds() - w0;
    game += world.time().time - start;
  }
  state.counters["realtime_factor"] = game / cpu;
  state.counters["realtime_factor_wall"] = game / wall;
}
BENCHMARK(BM_RunRealTimeFactor)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);

// A daily try of `seconds` flown by the autopilot at skill 1 (which rarely crashes), taken as it
// stands once it is that long.
Korvanta::Daily::DailyRecord FlyDailyTry(double seconds, float skill = 1) {
  auto session = BootGame(7, "2027-01-02");
  auto& world = *session->world;
  Korvanta::App::Autopilot pilot(world, skill, 7);
  const auto steps = static_cast<uint32_t>(seconds * Korvanta::Daily::kStepsPerSecond);
  for (int frame = 0; frame < 200000; ++frame) {
    pilot.BeforeFrame();
    world.Step(kFrame);
    auto* gc = world.FindObjectOfType<Korvanta::KRVGameController>();
    if (gc && gc->daily && gc->daily->steps() >= steps) return gc->daily->Record();
    if (Korvanta::KRVGameController::lastDailyTry(world)) break;  // crashed first
  }
  return Korvanta::KRVGameController::lastDailyTry(world).value_or(Korvanta::Daily::DailyRecord{});
}

void BM_DailyReplay(benchmark::State& state) {
  const Korvanta::Daily::DailyRecord record = FlyDailyTry(static_cast<double>(state.range(0)));
  const std::vector<uint8_t> bytes = Korvanta::Daily::Serialize(record);
  uint64_t steps = 0;
  for (auto _ : state) {
    auto out = Korvanta::Daily::Replay(bytes);
    if (!out.result || !out.result->disagreement.empty()) state.SkipWithError("the replay disagrees");
    steps += out.result ? out.result->steps : 0;
  }
  state.counters["steps_per_second"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  state.counters["record_bytes"] = static_cast<double>(bytes.size());
  state.counters["bytes_per_minute"] =
      static_cast<double>(bytes.size()) / (record.steps() / static_cast<double>(Korvanta::Daily::kStepsPerSecond) / 60);
  state.counters["score"] = record.score;
}
BENCHMARK(BM_DailyReplay)->Arg(180)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DailyGhostStep(benchmark::State& state) {
  const Korvanta::Daily::DailyRecord record = FlyDailyTry(180);
  Engine::World world;
  auto* go = world.CreateObject("DailyGhost");
  auto ghost = std::make_unique<Korvanta::Daily::GhostFlight>(record, 2.5f, 5, 0.25f);
  const Engine::Vec3 seat(0, -2, 0);
  for (auto _ : state) {
    if (!ghost->Step(0.02f)) ghost = std::make_unique<Korvanta::Daily::GhostFlight>(record, 2.5f, 5, 0.25f);
    go->transform().SetPosition(ghost->position() + ghost->rotation() * seat - Engine::Vec3(0, 0, 0.8f));
    go->transform().SetRotation(ghost->rotation());
    benchmark::DoNotOptimize(go->transform().position());
  }
}
BENCHMARK(BM_DailyGhostStep)->Unit(benchmark::kNanosecond);

void RecordCounters(benchmark::State& state, const Korvanta::Daily::DailyRecord& record, size_t bytes) {
  state.counters["ns_per_step"] =
      benchmark::Counter(static_cast<double>(record.steps()) * 1e-9,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_minute"] =
      static_cast<double>(bytes) / (record.steps() / static_cast<double>(Korvanta::Daily::kStepsPerSecond) / 60);
}

void BM_DailyRecordWrite(benchmark::State& state) {
  const auto record = FlyDailyTry(180, static_cast<float>(state.range(0)) / 100);
  size_t bytes = 0;
  for (auto _ : state) {
    auto out = state.range(1) == 1 ? Korvanta::Daily::SerializeFormat1(record) : Korvanta::Daily::Serialize(record);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  RecordCounters(state, record, bytes);
}
BENCHMARK(BM_DailyRecordWrite)->ArgsProduct({{100, 90}, {2, 1}})->Unit(benchmark::kMicrosecond);

void BM_DailyRecordRead(benchmark::State& state) {
  const auto record = FlyDailyTry(180, static_cast<float>(state.range(0)) / 100);
  const std::vector<uint8_t> bytes =
      state.range(1) == 1 ? Korvanta::Daily::SerializeFormat1(record) : Korvanta::Daily::Serialize(record);
  for (auto _ : state) {
    auto parsed = Korvanta::Daily::Parse(bytes);
    if (!parsed.record) state.SkipWithError("the record is refused");
    benchmark::DoNotOptimize(parsed.record);
  }
  RecordCounters(state, record, bytes.size());
}
BENCHMARK(BM_DailyRecordRead)->ArgsProduct({{100, 90}, {2, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
