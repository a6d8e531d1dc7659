// One settings write to an SQLite file on disk, committed before the call returns. The latency
// benchmark times each of 100,000 writes by hand (enough for a hundred WAL checkpoints) and
// reports the median, the 99th percentile and the slowest one.
// The file goes to $KRV_BENCH_DIR, else the system's temporary folder.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/settings/SqliteSettings.h"

namespace fs = std::filesystem;

namespace {

struct BenchFile {
  fs::path dir;
  BenchFile() {
    const char* base = std::getenv("KRV_BENCH_DIR");
    std::string pattern = ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "krv-bench-XXXXXX";
    dir = mkdtemp(pattern.data());
  }
  ~BenchFile() { fs::remove_all(dir); }
  [[nodiscard]] std::string Path() const { return (dir / "settings.db").string(); }
};

// The writes of a run as the game makes them: a few keys, changed over and over.
void WriteOne(Engine::SqliteSettings& s, int i) {
  switch (i % 4) {
    case 0:
      s.SetInt("_totalGems", i);
      break;
    case 1:
      s.SetInt("_highScore", i);
      break;
    case 2:
      s.SetFloat("SoundVolume", (i % 2) ? 1.0f : 0.0f);
      break;
    default:
      s.SetString("Plane" + std::to_string(i % 8) + "-isBought", "1");
      break;
  }
}

void BM_SettingsWrite(benchmark::State& state) {
  BenchFile file;
  Engine::SqliteSettings s(file.Path());
  int i = 0;
  for (auto _ : state) WriteOne(s, i++);
  if (!s.saving()) state.SkipWithError("writes did not reach the file");
}
BENCHMARK(BM_SettingsWrite);

// The game writes in bursts with pauses between them: during a run about one write a second (a
// new best score), at its end and in the menus a handful at once. So the 100,000 writes come as
// 100 bursts of 1,000 back to back (a thousand times the game's fastest), each followed by a
// pause of 0.3 s, in which the store copies its log into the file. The pauses are not timed.
// As in BM_SettingsWriteBlocking below, `blocked` counts the writes that gave up the CPU (the
// store's doing) and max_unpreempted_us is the slowest write the machine did not preempt.
void BM_SettingsWriteLatency(benchmark::State& state) {
  constexpr int kWrites = 100000, kBurst = 1000;
  constexpr auto kPause = std::chrono::milliseconds(300);
  BenchFile file;
  Engine::SqliteSettings s(file.Path());
  std::vector<double> us;
  us.reserve(kWrites);
  double maxKeptUs = 0;
  int blocked = 0;
  for (auto _ : state) {
    us.clear();
    double total = 0;
    for (int i = 0; i < kWrites; ++i) {
      if (i > 0 && i % kBurst == 0) std::this_thread::sleep_for(kPause);
      rusage r0{}, r1{};
      getrusage(RUSAGE_THREAD, &r0);
      auto t0 = std::chrono::steady_clock::now();
      WriteOne(s, i);
      auto t1 = std::chrono::steady_clock::now();
      getrusage(RUSAGE_THREAD, &r1);
      double d = std::chrono::duration<double, std::micro>(t1 - t0).count();
      us.push_back(d);
      total += d;
      blocked += r1.ru_nvcsw != r0.ru_nvcsw;
      if (r1.ru_nivcsw == r0.ru_nivcsw) maxKeptUs = std::max(maxKeptUs, d);
    }
    state.SetIterationTime(total * 1e-6 / kWrites);
  }
  if (!s.saving()) state.SkipWithError("writes did not reach the file");
  std::sort(us.begin(), us.end());
  auto at = [&](double q) {
    return us[std::min(us.size() - 1, static_cast<size_t>(q * static_cast<double>(us.size())))];
  };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = us.back();
  state.counters["max_unpreempted_us"] = maxKeptUs;
  state.counters["blocked"] = blocked;
  state.counters["writes"] = kWrites;
}
BENCHMARK(BM_SettingsWriteLatency)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// 100,000 writes back to back, never pausing (a load no game makes: the store's log is copied
// only once it is long, while writes go on), each also told apart by what took the thread off the
// CPU meanwhile (the thread's context switches): a write that blocked (waited for the disk or a
// lock: a voluntary switch) is the store's doing; one that was preempted (an involuntary switch)
// is the machine's, which on a shared machine stalls any code for milliseconds (bench/README: the
// noise floor). max_us counts every write; max_unpreempted_us only those that kept the CPU
// throughout.
void BM_SettingsWriteBlocking(benchmark::State& state) {
  constexpr int kWrites = 100000;
  BenchFile file;
  Engine::SqliteSettings s(file.Path());
  double maxUs = 0, maxKeptUs = 0;
  int blocked = 0, preempted = 0;
  for (auto _ : state) {
    double total = 0;
    for (int i = 0; i < kWrites; ++i) {
      rusage r0{}, r1{};
      getrusage(RUSAGE_THREAD, &r0);
      auto t0 = std::chrono::steady_clock::now();
      WriteOne(s, i);
      auto t1 = std::chrono::steady_clock::now();
      getrusage(RUSAGE_THREAD, &r1);
      double d = std::chrono::duration<double, std::micro>(t1 - t0).count();
      total += d;
      maxUs = std::max(maxUs, d);
      const bool gaveUp = r1.ru_nvcsw != r0.ru_nvcsw, taken = r1.ru_nivcsw != r0.ru_nivcsw;
      blocked += gaveUp;
      preempted += taken;
      if (!taken) maxKeptUs = std::max(maxKeptUs, d);
    }
    state.SetIterationTime(total * 1e-6 / kWrites);
  }
  if (!s.saving()) state.SkipWithError("writes did not reach the file");
  state.counters["max_us"] = maxUs;
  state.counters["max_unpreempted_us"] = maxKeptUs;
  state.counters["blocked"] = blocked;
  state.counters["preempted"] = preempted;
  state.counters["writes"] = kWrites;
}
BENCHMARK(BM_SettingsWriteBlocking)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
