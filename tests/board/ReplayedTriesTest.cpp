// The board on real records of the daily flight, verified by the game's own replay: honest tries
// are ranked by their replay, and the forged ones are refused.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <thread>

#include "ReplayPilot.h"
#include "TempDir.h"
#include "board/BoardServer.h"
#include "board/Days.h"
#include "board/ReplayVerifier.h"
#include "board/SqliteStore.h"
#include "content/daily/DailyReplay.h"
#include "e2e/ChildProcess.h"

namespace {

using Korvanta::Daily::DailyDate;
using Korvanta::Daily::DailyRecord;
using nlohmann::json;

const std::string kToday = "2027-03-10";

// An honest try of about 20 s.
DailyRecord Honest(const std::string& date, int variant = 0) { return BoardTest::FlownTry(date, 1000, variant); }

std::string Bytes(const DailyRecord& r) {
  const auto b = Korvanta::Daily::Serialize(r);
  return {b.begin(), b.end()};
}

class ReplayedTries : public ::testing::Test {
 protected:
  void SetUp() override {
    Board::ServerOptions o;
    o.triesPerPlayer = o.triesPerAddress = o.playersPerAddress = {0, 1};
    o.now = [] { return *Board::DayNumber(kToday) * 86400 + 12 * 3600; };
    server = std::make_unique<Board::BoardServer>(store, *verifier, o);
    port = server->Bind("127.0.0.1", 0);
    serving = std::thread([this] { server->Serve(); });
    for (int i = 0; i < 500 && !Client().Get("/v1/health"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  void TearDown() override {
    server->Stop();
    serving.join();
  }
  httplib::Client Client() const {
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(60, 0);
    c.set_tcp_nodelay(true);
    return c;
  }
  std::string Register(const std::string& name) {
    auto r = Client().Post("/v1/players", json{{"name", name}}.dump(), "application/json");
    return r && r->status == 201 ? json::parse(r->body)["secret"].get<std::string>() : "";
  }
  httplib::Result Send(const std::string& secret, const std::string& body) {
    return Client().Post("/v1/tries", {{"Authorization", "Bearer " + secret}}, body, "application/octet-stream");
  }

  TempDir dir{"korvanta-board"};
  Board::SqliteStore store{dir.File("board.db")};
  std::unique_ptr<Board::TryVerifier> verifier = Board::MakeReplayVerifier();
  std::unique_ptr<Board::BoardServer> server;
  std::thread serving;
  int port = 0;
};

TEST_F(ReplayedTries, HonestTriesAreRankedByTheirReplay) {
  const DailyRecord straight = Honest(kToday, 0);
  const DailyRecord turning = Honest(kToday, 3);
  ASSERT_GT(straight.score, 5u);
  const std::string ann = Register("Ann"), bob = Register("Bob");
  auto a = Send(ann, Bytes(straight));
  ASSERT_TRUE(a);
  ASSERT_EQ(a->status, 201) << a->body;
  EXPECT_EQ(json::parse(a->body)["score"], straight.score);
  auto b = Send(bob, Bytes(turning));
  ASSERT_TRUE(b);
  ASSERT_EQ(b->status, 201) << b->body;
  EXPECT_EQ(json::parse(b->body)["score"], turning.score);

  // The stored record replays as it was sent: the ghost a player races.
  auto top = Client().Get("/v1/days/" + kToday + "/top");
  ASSERT_TRUE(top);
  const json entries = json::parse(top->body)["entries"];
  ASSERT_EQ(entries.size(), 2u);
  auto ghost = Client().Get("/v1/tries/" + entries[0]["try"].get<std::string>());
  ASSERT_TRUE(ghost);
  const auto again =
      Korvanta::Daily::Replay(std::span(reinterpret_cast<const uint8_t*>(ghost->body.data()), ghost->body.size()));
  ASSERT_TRUE(again.result) << again.error;
  EXPECT_EQ(again.result->score, entries[0]["score"].get<uint32_t>());
}

TEST_F(ReplayedTries, ForgedTriesAreRefused) {
  const std::string ann = Register("Ann"), bob = Register("Bob");
  const DailyRecord honest = Honest(kToday, 1);
  ASSERT_GT(honest.score, 5u);
  ASSERT_EQ(Send(ann, Bytes(honest))->status, 201);

  DailyRecord editedScore = honest;
  editedScore.score += 50;
  // Bob's own flight, steered into a wall halfway, still claiming its full score.
  DailyRecord editedInputs = Honest(kToday, 2);
  for (std::size_t i = editedInputs.inputs.size() / 2; i < editedInputs.inputs.size(); ++i)
    editedInputs.inputs[i] = 400;
  DailyRecord otherDay = Honest("2027-03-01", 1);
  DailyRecord otherPlane = honest;  // the same flight in another plane's looks
  otherPlane.plane = static_cast<uint8_t>(honest.plane + 1);
  std::string damaged = Bytes(Honest(kToday, 4));
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x5a);
  std::string noise(400, '\0');
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 73 + 5);
  const std::string full = Bytes(Honest(kToday, 5));
  struct Case {
    const char* what;
    std::string body;
    int status;
  };
  const Case cases[] = {
      {"an edited score", Bytes(editedScore), 422},
      {"edited inputs that no longer reach the score", Bytes(editedInputs), 422},
      {"a record of another day", Bytes(otherDay), 422},
      {"a copy of another player's try", Bytes(honest), 409},
      {"a copy in another plane", Bytes(otherPlane), 409},
      {"a damaged record", damaged, 422},
      {"a truncated record", full.substr(0, full.size() - 3), 422},
      {"random bytes", noise, 422},
  };
  for (const Case& c : cases) {
    auto r = Send(bob, c.body);
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->status, c.status) << c.what << ": " << r->body;
    const std::string why = json::parse(r->body).value("error", "");
    EXPECT_FALSE(why.empty()) << c.what;
    EXPECT_EQ(why.find('\n'), std::string::npos) << c.what;
  }
  auto top = Client().Get("/v1/days/" + kToday + "/top");
  ASSERT_TRUE(top);
  const json entries = json::parse(top->body)["entries"];
  ASSERT_EQ(entries.size(), 1u) << top->body;
  EXPECT_EQ(entries[0]["name"], "Ann");
  EXPECT_EQ(entries[0]["score"], honest.score);
}

TEST_F(ReplayedTries, ReplaysSideBySideGiveTheSameAnswers) {
  const std::string record = Bytes(Honest(kToday, 6));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(record.data());
  const Board::Verification alone = verifier->Verify({bytes, record.size()});
  ASSERT_TRUE(alone.outcome) << alone.refusal;
  std::vector<Board::Verification> results(6);
  std::vector<std::thread> workers;
  workers.reserve(results.size());
  for (auto& r : results) workers.emplace_back([&] { r = verifier->Verify({bytes, record.size()}); });
  for (auto& t : workers) t.join();
  for (const auto& r : results) {
    ASSERT_TRUE(r.outcome) << r.refusal;
    EXPECT_EQ(r.outcome->score, alone.outcome->score);
    EXPECT_EQ(r.outcome->stateHash, alone.outcome->stateHash);
  }
}

}  // namespace

#ifdef KRV_GAME_BINARY
namespace {

// The game and the board as they meet: the game's autopilot flies today's tunnel and writes the
// record, the real korvanta-board ranks it at the score the game's own --replay gives.
TEST(GameAndBoard, ATryRecordedByTheGameIsRankedAtItsReplaysScore) {
  TempDir dir{"korvanta-board"};
  const std::string today = Board::UtcDate(std::time(nullptr));
  const std::string record = dir.File("try.rec");
  const std::string game = KRV_GAME_BINARY;
  ASSERT_EQ(std::system((game + " --headless --settings :memory: --daily " + today +
                         " --autopilot --frames 20000 --record " + record + " >/dev/null 2>&1")
                            .c_str()),
            0);
  std::FILE* replay = popen((game + " --replay " + record + " --json").c_str(), "r");
  ASSERT_TRUE(replay);
  char line[512] = {};
  if (!std::fgets(line, sizeof line, replay)) line[0] = 0;
  pclose(replay);
  const json replayed = json::parse(line, nullptr, false);
  ASSERT_TRUE(replayed.is_object()) << line;

  KorvantaTest::ChildProcess board({KRV_BOARD_BINARY, "--listen", "127.0.0.1:0", "--db", "sqlite:" + dir.File("b.db")},
                                   dir.File("board.log"));
  std::string first;
  ASSERT_TRUE(board.ReadLine(&first));
  const int port = std::atoi(first.c_str() + first.find("127.0.0.1:") + 10);
  httplib::Client c("127.0.0.1", port);
  c.set_read_timeout(60, 0);
  auto player = c.Post("/v1/players", R"({"name":"Autopilot"})", "application/json");
  ASSERT_TRUE(player);
  const std::string secret = json::parse(player->body)["secret"];
  std::FILE* f = std::fopen(record.c_str(), "rb");
  ASSERT_TRUE(f);
  std::string bytes;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  std::fclose(f);
  auto sent = c.Post("/v1/tries", {{"Authorization", "Bearer " + secret}}, bytes, "application/octet-stream");
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->status, 201) << sent->body;
  EXPECT_EQ(json::parse(sent->body)["score"], replayed["score"]);
  kill(board.pid, SIGTERM);
  board.Wait();
}

}  // namespace
#endif
