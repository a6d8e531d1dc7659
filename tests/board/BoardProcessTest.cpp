// korvanta-board as processes (on the tests' stand-in records): killed with SIGKILL under load,
// two side by side on one database, and, on PostgreSQL, its database stopped and started again.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <ctime>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "FakeRecord.h"
#include "TestStores.h"
#include "board/Days.h"
#include "e2e/ChildProcess.h"

namespace {

using BoardTest::FakeTry;
using nlohmann::json;

std::string Today() { return Board::UtcDate(std::time(nullptr)); }

// One board process; stopped (SIGTERM) when it goes unless it was killed.
class Board {
 public:
  Board(const std::string& db, const std::string& errPath)
      : child_({KRV_BOARD_FAKE, "--listen", "127.0.0.1:0", "--db", db, "--player-tries", "0", "--address-tries", "0",
                "--address-players", "0"},
               errPath) {
    std::string line;
    if (child_.ReadLine(&line)) {
      const auto at = line.find("127.0.0.1:");
      if (at != std::string::npos) port_ = std::atoi(line.c_str() + at + 10);
    }
  }
  ~Board() {
    if (child_.pid > 0) kill(child_.pid, SIGTERM);
    child_.Wait();
  }
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  [[nodiscard]] int port() const { return port_; }
  void Kill() {
    kill(child_.pid, SIGKILL);
    child_.Wait();
  }
  [[nodiscard]] httplib::Client Client() const {
    httplib::Client c("127.0.0.1", port_);
    c.set_read_timeout(20, 0);
    c.set_tcp_nodelay(true);
    c.set_connection_timeout(5, 0);
    return c;
  }
  std::string Register(const std::string& name) const {
    auto r = Client().Post("/v1/players", json{{"name", name}}.dump(), "application/json");
    if (!r || r->status != 201) return {};
    return json::parse(r->body)["secret"];
  }
  httplib::Result Send(const std::string& secret, const std::vector<std::uint8_t>& record) const {
    return Client().Post("/v1/tries", {{"Authorization", "Bearer " + secret}},
                         std::string(record.begin(), record.end()), "application/octet-stream");
  }

 private:
  KorvantaTest::ChildProcess child_;
  int port_ = 0;
};

class BoardProcess : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgresql") BoardTest::EmptyPostgres();
    db = BoardTest::DbArgument(GetParam(), dir);
  }
  TempDir dir{"korvanta-board"};
  std::string db;
};

TEST_P(BoardProcess, KilledUnderLoadItLosesNoTryItAnswered) {
  struct Answered {
    std::string id;
    std::vector<std::uint8_t> record;
  };
  std::vector<Answered> answered;
  std::mutex mutex;
  {
    auto board = std::make_unique<Board>(db, dir.File("first.log"));
    ASSERT_GT(board->port(), 0);
    std::vector<std::string> secrets;
    secrets.reserve(4);
    for (int i = 0; i < 4; ++i) secrets.push_back(board->Register("Pilot " + std::to_string(i)));
    std::atomic<bool> gone{false};
    std::vector<std::thread> senders;
    senders.reserve(4);
    for (int s = 0; s < 4; ++s) {
      senders.emplace_back([&, s] {
        for (std::uint32_t n = 0; !gone; ++n) {
          auto record = FakeTry(Today(), static_cast<int>(n % 50), static_cast<std::uint32_t>(s) << 24 | n);
          auto r = board->Send(secrets[static_cast<std::size_t>(s)], record);
          if (!r) continue;  // cut off by the kill: never answered, so never promised
          ASSERT_EQ(r->status, 201) << r->body;
          std::lock_guard lock(mutex);
          answered.push_back({json::parse(r->body)["id"], std::move(record)});
        }
      });
    }
    // Killed in the middle of the stream, with tries in flight.
    for (int i = 0; i < 2000; ++i) {
      {
        std::lock_guard lock(mutex);
        if (answered.size() >= 200) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    board->Kill();
    gone = true;
    for (auto& t : senders) t.join();
  }
  ASSERT_GE(answered.size(), 50u);
  Board again(db, dir.File("second.log"));
  ASSERT_GT(again.port(), 0);
  httplib::Client c = again.Client();
  for (const Answered& a : answered) {
    auto r = c.Get("/v1/tries/" + a.id);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << "try " << a.id << " was answered 201 and is gone";
    EXPECT_EQ(r->body, std::string(a.record.begin(), a.record.end()));
  }
  auto top = c.Get("/v1/days/" + Today() + "/top");
  ASSERT_TRUE(top);
  EXPECT_EQ(json::parse(top->body)["entries"].size(), 4u);
}

TEST_P(BoardProcess, TwoBoardsOnOneDatabaseAreOneBoard) {
  Board a(db, dir.File("a.log")), b(db, dir.File("b.log"));
  ASSERT_GT(a.port(), 0);
  ASSERT_GT(b.port(), 0);
  const std::string ann = a.Register("Ann");
  const std::string bob = b.Register("Bob");
  // A player registered on one is known to the other.
  auto first = b.Send(ann, FakeTry(Today(), 5, 1));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 201) << first->body;
  // The same records sent at once to both boards by two players: each counts once, for one of
  // them, and nothing fails.
  std::atomic<int> created{0}, refused{0}, other{0};
  for (std::uint32_t n = 0; n < 20; ++n) {
    const auto record = FakeTry(Today(), 3, 100 + n);
    std::thread x([&] {
      auto r = a.Send(ann, record);
      (r && r->status == 201 ? created : r && r->status == 409 ? refused : other)++;
    });
    std::thread y([&] {
      auto r = b.Send(bob, record);
      (r && r->status == 201 ? created : r && r->status == 409 ? refused : other)++;
    });
    x.join();
    y.join();
  }
  EXPECT_EQ(created, 20);
  EXPECT_EQ(refused, 20);
  EXPECT_EQ(other, 0);
  auto ta = a.Client().Get("/v1/days/" + Today() + "/top");
  auto tb = b.Client().Get("/v1/days/" + Today() + "/top");
  ASSERT_TRUE(ta);
  ASSERT_TRUE(tb);
  EXPECT_EQ(ta->body, tb->body);
  EXPECT_EQ(json::parse(ta->body)["entries"][0]["name"], "Ann");
}

TEST_P(BoardProcess, WithTheDatabaseStoppedItAnswersBusyAndRecoversByItself) {
  const char* ctl = std::getenv("KRV_BOARD_TEST_PG_CTL");
  if (GetParam() != "postgresql" || !ctl) GTEST_SKIP() << "a database server to stop is PostgreSQL's";
  Board board(db, dir.File("board.log"));
  ASSERT_GT(board.port(), 0);
  const std::string ann = board.Register("Ann");
  auto before = board.Send(ann, FakeTry(Today(), 4, 1));
  ASSERT_TRUE(before);
  ASSERT_EQ(before->status, 201);

  ASSERT_EQ(std::system((std::string(ctl) + " stop").c_str()), 0);
  for (const std::string& path : {std::string("/v1/health"), "/v1/days/" + Today() + "/top"}) {
    auto r = board.Client().Get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 503) << path;
    EXPECT_EQ(r->get_header_value("Retry-After"), "2") << path;
  }
  auto during = board.Send(ann, FakeTry(Today(), 6, 2));
  ASSERT_TRUE(during);
  EXPECT_EQ(during->status, 503) << during->body;

  ASSERT_EQ(std::system((std::string(ctl) + " start").c_str()), 0);
  int status = 0;
  for (int i = 0; i < 300 && status != 200; ++i) {
    auto r = board.Client().Get("/v1/health");
    status = r ? r->status : 0;
    if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(status, 200);
  auto after = board.Send(ann, FakeTry(Today(), 6, 2));
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 201) << after->body;
  auto top = board.Client().Get("/v1/days/" + Today() + "/top");
  ASSERT_TRUE(top);
  EXPECT_EQ(json::parse(top->body)["entries"][0]["score"], 6);
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardProcess, ::testing::ValuesIn(BoardTest::Backends()),
                         [](const auto& info) { return info.param; });

}  // namespace

namespace {

// The command line of the real program: a bad option or value exits 2 with one line naming it,
// and SIGTERM stops a serving board cleanly.
TEST(BoardCommandLine, BadOptionsAreNamedAndSigtermStops) {
  TempDir dir{"korvanta-board"};
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--listen", "127.0.0.1"}, "--listen: expected HOST:PORT"},
      {{"--listen", "127.0.0.1:70000"}, "--listen: expected HOST:PORT"},
      {{"--db", "mysql://x"}, "--db: expected sqlite:PATH or postgresql://"},
      {{"--db", "sqlite:"}, "--db: sqlite: needs a path"},
      {{"--verify-workers", "0"}, "--verify-workers: expected a whole number"},
      {{"--timeout", "soon"}, "--timeout: expected a whole number"},
      {{"--address-connections", "-1"}, "--address-connections: expected a whole number"},
      {{"--db"}, "--db: needs a value"},
      {{"--frobnicate"}, "--frobnicate: no such option"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {KRV_BOARD_BINARY};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const std::string err = dir.File("err.txt");
    int status = 0;
    {
      KorvantaTest::ChildProcess p(args, err);
      status = p.Wait();
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << c.says;
    std::FILE* f = std::fopen(err.c_str(), "r");
    char line[512] = {};
    if (f) {
      if (!std::fgets(line, sizeof line, f)) line[0] = 0;
      std::fclose(f);
    }
    EXPECT_NE(std::string(line).find(c.says), std::string::npos) << line;
  }

  KorvantaTest::ChildProcess board({KRV_BOARD_BINARY, "--listen", "127.0.0.1:0", "--db", "sqlite:" + dir.File("b.db")},
                                   dir.File("board.log"));
  std::string line;
  ASSERT_TRUE(board.ReadLine(&line));
  EXPECT_NE(line.find("listening on http://127.0.0.1:"), std::string::npos) << line;
  kill(board.pid, SIGTERM);
  const int status = board.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
