// The board under load on loopback: reads of the top list while a steady stream of tries comes
// in, and how many tries one replay worker verifies per second. The board runs in this process
// on an SQLite file in a temporary folder (or on PostgreSQL when KRV_BOARD_TEST_PG names one, as
// tests/board/with-postgres.sh does); the clients are real HTTP clients on 127.0.0.1.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "FakeRecord.h"
#include "TestStores.h"
#include "board/BoardServer.h"
#include "board/Days.h"
#include "board/ReplayVerifier.h"
#if KRV_BOARD_HAS_REPLAY
#include "ReplayPilot.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

std::string Today() { return Board::UtcDate(std::time(nullptr)); }

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// A board in this process, with `players` registered.
struct LoopbackBoard {
  TempDir dir{"korvanta-board-bench"};
  std::unique_ptr<Board::BoardStore> store;
  BoardTest::FakeVerifier verifier;
  std::unique_ptr<Board::BoardServer> server;
  std::thread serving;
  int port = 0;
  std::vector<std::string> secrets;

  // `verifier` replaces the tests' stand-in records with another kind.
  explicit LoopbackBoard(int workers, int players, const Board::TryVerifier* other = nullptr) {
    const std::string backend = BoardTest::PostgresUrl() ? "postgresql" : "sqlite";
    if (backend == "postgresql") BoardTest::EmptyPostgres();
    store = BoardTest::OpenStore(backend, dir);
    Board::ServerOptions o;
    o.verifyWorkers = workers;
    o.verifyQueue = 64;
    o.httpThreads = 96;
    o.triesPerPlayer = o.triesPerAddress = o.playersPerAddress = {0, 1};
    o.connectionsPerAddress = 0;  // every client is on 127.0.0.1
    server = std::make_unique<Board::BoardServer>(*store, other ? *other : verifier, o);
    port = server->Bind("127.0.0.1", 0);
    serving = std::thread([this] { server->Serve(); });
    httplib::Client c = Client();
    for (int i = 0; i < 200 && !c.Get("/v1/health"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (int i = 0; i < players; ++i) {
      auto r = c.Post("/v1/players", nlohmann::json{{"name", "Pilot " + std::to_string(i)}}.dump(), "application/json");
      secrets.push_back(r && r->status == 201 ? nlohmann::json::parse(r->body)["secret"].get<std::string>() : "");
    }
  }
  ~LoopbackBoard() {
    server->Stop();
    serving.join();
  }
  httplib::Client Client() const {
    httplib::Client c("127.0.0.1", port);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    c.set_read_timeout(30, 0);
    return c;
  }
  int Send(httplib::Client& c, std::size_t player, std::uint32_t n) const {
    const auto record = BoardTest::FakeTry(Today(), static_cast<int>(n % 500), n);
    auto r = c.Post("/v1/tries", {{"Authorization", "Bearer " + secrets[player % secrets.size()]}},
                    std::string(record.begin(), record.end()), "application/octet-stream");
    return r ? r->status : 0;
  }
};

// Reads of the day's top 10 while tries arrive at a steady `rate` a second (range 0) from 1,000
// players who already have a try each. Counters: read latency p50/p99 and the tries' own.
void BM_TopUnderSubmissions(benchmark::State& state) {
  const int rate = static_cast<int>(state.range(0));
  LoopbackBoard board(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())), 1000);
  {
    httplib::Client c = board.Client();
    for (std::uint32_t i = 0; i < 1000; ++i) board.Send(c, i, 1000000 + i);
  }
  std::atomic<bool> done{false};
  std::vector<double> sendMs;
  std::atomic<int> refused{0};
  std::thread stream([&] {
    httplib::Client c = board.Client();
    auto next = Clock::now();
    for (std::uint32_t n = 0; !done; ++n) {
      next += std::chrono::microseconds(1000000 / rate);
      std::this_thread::sleep_until(next);
      const auto t0 = Clock::now();
      if (board.Send(c, n * 7919u, n) != 201) ++refused;
      sendMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
  });
  httplib::Client reader = board.Client();
  const std::string path = "/v1/days/" + Today() + "/top?n=10";
  std::vector<double> readMs;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    auto r = reader.Get(path);
    readMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    if (!r || r->status != 200) state.SkipWithError("a read failed");
    benchmark::DoNotOptimize(r);
  }
  done = true;
  stream.join();
  state.counters["read_p50_ms"] = Percentile(readMs, 0.50);
  state.counters["read_p99_ms"] = Percentile(readMs, 0.99);
  state.counters["try_p50_ms"] = Percentile(sendMs, 0.50);
  state.counters["try_p99_ms"] = Percentile(sendMs, 0.99);
  state.counters["tries_sent"] = static_cast<double>(sendMs.size());
  state.counters["tries_refused"] = refused.load();
}
BENCHMARK(BM_TopUnderSubmissions)->Arg(50)->Arg(200)->Iterations(20000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Tries verified and stored per second with one replay worker, eight clients sending as fast as
// they are answered: the board's rate per core for tries.
void BM_TriesVerifiedPerWorker(benchmark::State& state) {
  LoopbackBoard board(1, 64);
  std::atomic<std::uint32_t> n{0};
  std::atomic<int> accepted{0};
  for (auto _ : state) {
    std::vector<std::thread> clients;
    clients.reserve(8);
    for (std::size_t k = 0; k < 8; ++k) {
      clients.emplace_back([&, k] {
        httplib::Client c = board.Client();
        for (std::size_t i = 0; i < 250; ++i) {
          const std::uint32_t id = n++;
          accepted += board.Send(c, k * 8 + i % 8, id) == 201;
        }
      });
    }
    for (auto& t : clients) t.join();
  }
  state.counters["tries_per_s"] = benchmark::Counter(accepted.load(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TriesVerifiedPerWorker)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

#if KRV_BOARD_HAS_REPLAY

// The longest try the replay pilot finds today (it aims at three minutes, 9,000 steps), flown
// once per run of the program.
const Korvanta::Daily::DailyRecord& LongTry() {
  static const Korvanta::Daily::DailyRecord r = BoardTest::FlownTry(Today(), 9000);
  return r;
}

// One verification by the daily replay on this thread: the cost of a try to the board's pool.
// Counters: the try's steps and score, the cost per step and a three-minute try's at that rate.
void BM_VerifyLongTry(benchmark::State& state) {
  const auto verifier = Board::MakeReplayVerifier();
  const auto bytes = Korvanta::Daily::Serialize(LongTry());
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    auto v = verifier->Verify(bytes);
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    if (!v.outcome) state.SkipWithError(v.refusal.c_str());
    benchmark::DoNotOptimize(v);
  }
  const double steps = LongTry().steps();
  const double perStep = seconds / (steps * static_cast<double>(state.iterations()));
  state.counters["steps"] = steps;
  state.counters["score"] = LongTry().score;
  state.counters["us_per_step"] = perStep * 1e6;
  state.counters["ms_per_3min_try"] = perStep * 9000 * 1e3;
}
BENCHMARK(BM_VerifyLongTry)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Real tries (the long one, each with its last roll nudged so that each is a try of its own)
// sent by eight clients to a board with one replay worker: tries verified per second per core.
void BM_LongTriesVerifiedPerWorker(benchmark::State& state) {
  const auto verifier = Board::MakeReplayVerifier();
  std::vector<std::string> bodies;
  bodies.reserve(400);
  for (int i = 0; i < 400; ++i) {
    Korvanta::Daily::DailyRecord r = LongTry();
    r.inputs.back() = static_cast<std::int16_t>(r.inputs.back() + 1 + i);
    r.score = Korvanta::Daily::Replay(r).score;
    const auto b = Korvanta::Daily::Serialize(r);
    bodies.emplace_back(b.begin(), b.end());
  }
  LoopbackBoard board(1, 8, verifier.get());
  std::atomic<int> accepted{0};
  for (auto _ : state) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> clients;
    clients.reserve(8);
    for (int k = 0; k < 8; ++k) {
      clients.emplace_back([&, k] {
        httplib::Client c = board.Client();
        for (std::size_t i = next++; i < bodies.size(); i = next++) {
          auto r = c.Post("/v1/tries", {{"Authorization", "Bearer " + board.secrets[static_cast<std::size_t>(k)]}},
                          bodies[i], "application/octet-stream");
          accepted += r && r->status == 201;
        }
      });
    }
    for (auto& t : clients) t.join();
  }
  state.counters["tries_per_s"] = benchmark::Counter(accepted.load(), benchmark::Counter::kIsRate);
  state.counters["accepted"] = accepted.load();
}
BENCHMARK(BM_LongTriesVerifiedPerWorker)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

}  // namespace

BENCHMARK_MAIN();
