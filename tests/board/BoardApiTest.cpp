// The board's API, in process, against each store (TestStores.h): the same cases on SQLite and
// on a real PostgreSQL.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <nlohmann/json.hpp>
#include <thread>

#include "FakeRecord.h"
#include "TestStores.h"
#include "board/BoardServer.h"
#include "board/Days.h"

namespace {

using BoardTest::FakeRecord;
using BoardTest::FakeTry;
using nlohmann::json;

const std::int64_t kNoon = *Board::DayNumber("2027-03-10") * 86400 + 12 * 3600;
const std::string kToday = "2027-03-10";
const std::string kYesterday = "2027-03-09";

struct Player {
  std::string id;
  std::string secret;
};

class BoardApi : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgresql") BoardTest::EmptyPostgres();
    store = BoardTest::OpenStore(GetParam(), dir);
  }
  void TearDown() override { StopServer(); }

  // Rate limits are off unless a test sets them.
  void Start(Board::ServerOptions o = NoLimits()) {
    o.now = [this] { return now.load(); };
    server = std::make_unique<Board::BoardServer>(*store, *verifier, o);
    port = server->Bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    serving = std::thread([this] { server->Serve(); });
    // Serving has begun once an answer comes.
    for (int i = 0; i < 500 && !Client().Get("/v1/health"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  void StopServer() {
    if (!server) return;
    server->Stop();
    serving.join();
    server.reset();
  }
  static Board::ServerOptions NoLimits() {
    Board::ServerOptions o;
    o.triesPerPlayer = o.triesPerAddress = o.playersPerAddress = {0, 1};
    return o;
  }
  httplib::Client Client() const {
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(20, 0);
    c.set_tcp_nodelay(true);
    return c;
  }
  Player Register(const std::string& name) {
    auto r = Client().Post("/v1/players", json{{"name", name}}.dump(), "application/json");
    EXPECT_TRUE(r);
    if (!r) return {};
    EXPECT_EQ(r->status, 201) << r->body;
    const json j = json::parse(r->body);
    return {j.value("id", ""), j.value("secret", "")};
  }
  httplib::Result Send(const std::string& secret, const std::vector<std::uint8_t>& record) {
    httplib::Headers h;
    if (!secret.empty()) h.emplace("Authorization", "Bearer " + secret);
    return Client().Post("/v1/tries", h, std::string(record.begin(), record.end()), "application/octet-stream");
  }
  json Top(const std::string& date, const std::string& query = "") {
    auto r = Client().Get("/v1/days/" + date + "/top" + query);
    EXPECT_TRUE(r);
    if (!r) return {};
    EXPECT_EQ(r->status, 200) << r->body;
    return json::parse(r->body);
  }

  TempDir dir{"korvanta-board"};
  std::unique_ptr<Board::BoardStore> store;
  BoardTest::FakeVerifier fake;
  const Board::TryVerifier* verifier = &fake;
  std::atomic<std::int64_t> now{kNoon};
  std::unique_ptr<Board::BoardServer> server;
  std::thread serving;
  int port = 0;
};

TEST_P(BoardApi, NamesAreCheckedWhenPlayersRegister) {
  Start();
  struct Case {
    std::string body;
    int status;
  };
  const Case cases[] = {
      {R"({"name":"Ann"})", 201},
      {R"({"name":"a"})", 201},
      {R"({"name":"Sixteen_letters-"})", 201},
      {R"({"name":"with space 9"})", 201},
      {R"({"name":""})", 400},
      {R"({"name":"seventeen letters"})", 400},
      {R"({"name":"   "})", 400},
      {R"({"name":"x'; DROP TABLE players; --"})", 400},
      {R"({"name":"Zoë"})", 400},
      {R"({"name":"tab\there"})", 400},
      {R"({"name":7})", 400},
      {R"({"nom":"Ann"})", 400},
      {R"(not json)", 400},
      {R"(["Ann"])", 400},
  };
  for (const Case& c : cases) {
    auto r = Client().Post("/v1/players", c.body, "application/json");
    ASSERT_TRUE(r) << c.body;
    EXPECT_EQ(r->status, c.status) << c.body << " -> " << r->body;
    const json j = json::parse(r->body);
    if (c.status == 201) {
      EXPECT_EQ(j["id"].get<std::string>().size(), 16u);
      EXPECT_EQ(j["secret"].get<std::string>().size(), 64u);
    } else {
      EXPECT_FALSE(j.value("error", "").empty()) << c.body;
      EXPECT_EQ(j.value("error", "").find('\n'), std::string::npos);
    }
  }
  // Each registration gets a secret of its own.
  EXPECT_NE(Register("Ann").secret, Register("Ann").secret);
}

TEST_P(BoardApi, ATryNeedsItsPlayersSecret) {
  Start();
  const Player ann = Register("Ann");
  const auto record = FakeTry(kToday, 5);
  struct Case {
    const char* what;
    httplib::Headers headers;
  };
  const Case cases[] = {
      {"no header", {}},
      {"another scheme", {{"Authorization", "Basic " + ann.secret}}},
      {"an empty secret", {{"Authorization", "Bearer "}}},
      {"a wrong secret", {{"Authorization", "Bearer " + std::string(64, 'a')}}},
      {"the player's id", {{"Authorization", "Bearer " + ann.id}}},
  };
  for (const Case& c : cases) {
    auto r =
        Client().Post("/v1/tries", c.headers, std::string(record.begin(), record.end()), "application/octet-stream");
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->status, 401) << c.what;
  }
  EXPECT_TRUE(Top(kToday)["entries"].empty());
  auto r = Send(ann.secret, record);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 201) << r->body;
}

TEST_P(BoardApi, TheScoreStoredIsTheReplaysAndTheTopListRanksEachPlayersBest) {
  Start();
  const Player ann = Register("Ann"), bob = Register("Bob"), cyd = Register("Cyd");
  struct Sent {
    const Player* who;
    int score;
    int rankAfter;
  };
  // Bob reaches 7 before Cyd does: he stays ahead of her. Ann's lower try keeps her best.
  const Sent sent[] = {{&ann, 9, 1}, {&bob, 7, 2}, {&cyd, 7, 3}, {&ann, 4, 1}, {&cyd, 3, 3}};
  std::string annBest;
  for (std::size_t i = 0; i < std::size(sent); ++i) {
    auto r = Send(sent[i].who->secret, FakeTry(kToday, sent[i].score, static_cast<std::uint32_t>(i)));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 201) << r->body;
    const json j = json::parse(r->body);
    EXPECT_EQ(j["score"], sent[i].score);
    EXPECT_EQ(j["rank"], sent[i].rankAfter) << "try " << i;
    if (i == 0) annBest = j["id"];
  }
  const json top = Top(kToday);
  EXPECT_EQ(top["date"], kToday);
  ASSERT_EQ(top["entries"].size(), 3u);
  const char* names[] = {"Ann", "Bob", "Cyd"};
  const int scores[] = {9, 7, 7};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(top["entries"][i]["rank"], i + 1);
    EXPECT_EQ(top["entries"][i]["name"], names[i]);
    EXPECT_EQ(top["entries"][i]["score"], scores[i]);
  }
  EXPECT_EQ(top["entries"][0]["try"], annBest);
  EXPECT_EQ(Top(kToday, "?n=2")["entries"].size(), 2u);
  EXPECT_TRUE(Top(kYesterday)["entries"].empty());

  auto me = Client().Get("/v1/days/" + kToday + "/players/" + cyd.id);
  ASSERT_TRUE(me);
  ASSERT_EQ(me->status, 200);
  const json mine = json::parse(me->body);
  EXPECT_EQ(mine["rank"], 3);
  EXPECT_EQ(mine["score"], 7);
  EXPECT_EQ(mine["name"], "Cyd");

  // The best try's record comes back byte for byte, to be raced as a ghost.
  auto rec = Client().Get("/v1/tries/" + annBest);
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->status, 200);
  const auto expected = FakeTry(kToday, 9, 0);
  EXPECT_EQ(rec->body, std::string(expected.begin(), expected.end()));
}

TEST_P(BoardApi, ForgedTriesAreRefused) {
  Start();
  const Player ann = Register("Ann"), bob = Register("Bob");
  const auto annsTry = FakeTry(kToday, 6, 1);
  ASSERT_EQ(Send(ann.secret, annsTry)->status, 201);

  auto editedInputs = FakeTry(kToday, 6, 2);
  editedInputs[18] = 0;  // one scoring input fewer: the replay no longer reaches 6
  std::vector<std::uint8_t> noise(300);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 37 + 11);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> record;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"an edited score", FakeRecord(kToday, std::vector<std::uint8_t>(6, 1), 60), 422, "claims 60"},
      {"edited inputs", editedInputs, 422, "replay scores 5"},
      {"another day", FakeTry("2027-03-01", 6, 3), 422, "2027-03-01"},
      {"tomorrow", FakeTry("2027-03-11", 6, 4), 422, "2027-03-11"},
      {"a copy of another player's try", annsTry, 409, "another player"},
      {"random bytes", noise, 422, "not a try record"},
      {"an empty body", {}, 422, "empty"},
  };
  for (const Case& c : cases) {
    auto r = Send(bob.secret, c.record);
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->status, c.status) << c.what << ": " << r->body;
    EXPECT_NE(json::parse(r->body).value("error", "").find(c.says), std::string::npos) << c.what << ": " << r->body;
  }
  // None of them reached the board: Ann alone, with her score.
  const json top = Top(kToday);
  ASSERT_EQ(top["entries"].size(), 1u);
  EXPECT_EQ(top["entries"][0]["name"], "Ann");
  EXPECT_EQ(top["entries"][0]["score"], 6);
  auto bobs = Client().Get("/v1/days/" + kToday + "/players/" + bob.id);
  ASSERT_TRUE(bobs);
  EXPECT_EQ(bobs->status, 404);
}

TEST_P(BoardApi, ATrySentAgainIsTheSameTryAndYesterdaysStillCounts) {
  Start();
  const Player ann = Register("Ann");
  const auto record = FakeTry(kYesterday, 8);
  auto first = Send(ann.secret, record);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 201);
  auto again = Send(ann.secret, record);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200) << again->body;
  EXPECT_EQ(json::parse(again->body)["id"], json::parse(first->body)["id"]);
  EXPECT_EQ(Top(kYesterday)["entries"].size(), 1u);
  // A day later the same record is of the day before yesterday.
  now += 86400;
  auto late = Send(ann.secret, FakeTry(kYesterday, 9));
  ASSERT_TRUE(late);
  EXPECT_EQ(late->status, 422);
}

TEST_P(BoardApi, RequestsOutsideTheirBoundsAreRefused) {
  Start();
  const Player ann = Register("Ann");
  auto huge = Send(ann.secret, std::vector<std::uint8_t>(fake.MaxRecordBytes() + 1, 1));
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->status, 413);
  auto bigName = Client().Post("/v1/players", json{{"name", std::string(5000, 'a')}}.dump(), "application/json");
  ASSERT_TRUE(bigName);
  EXPECT_EQ(bigName->status, 413);
  httplib::Headers many;
  for (int i = 0; i < 100; ++i) many.emplace("X-Filler-" + std::to_string(i), "1");
  auto headers = Client().Get("/v1/health", many);
  ASSERT_TRUE(headers);
  EXPECT_EQ(headers->status, 431);

  struct Case {
    std::string path;
    int status;
  };
  const Case cases[] = {
      {"/v1/days/2027-02-30/top", 400},           {"/v1/days/" + kToday + "/top?n=0", 400},
      {"/v1/days/" + kToday + "/top?n=101", 400}, {"/v1/days/" + kToday + "/top?n=ten", 400},
      {"/v1/days/" + kToday + "/top?n=100", 200}, {"/v1/days/" + kToday + "/players/" + ann.id, 404},
      {"/v1/tries/0123456789abcdef", 404},        {"/v1/nothing", 404},
  };
  for (const Case& c : cases) {
    auto r = Client().Get(c.path);
    ASSERT_TRUE(r) << c.path;
    EXPECT_EQ(r->status, c.status) << c.path << ": " << r->body;
  }
}

TEST_P(BoardApi, FloodsAreToldWhenToComeBack) {
  Board::ServerOptions o = NoLimits();
  o.triesPerPlayer = {2, 2};
  o.playersPerAddress = {3, 3};
  Start(o);
  const Player ann = Register("Ann");
  Register("Bob");
  Register("Cyd");
  auto fourth = Client().Post("/v1/players", R"({"name":"Dan"})", "application/json");
  ASSERT_TRUE(fourth);
  EXPECT_EQ(fourth->status, 429);
  EXPECT_GE(std::stoi(fourth->get_header_value("Retry-After")), 1);

  EXPECT_EQ(Send(ann.secret, FakeTry(kToday, 1, 1))->status, 201);
  EXPECT_EQ(Send(ann.secret, FakeTry(kToday, 2, 2))->status, 201);
  auto third = Send(ann.secret, FakeTry(kToday, 3, 3));
  ASSERT_TRUE(third);
  EXPECT_EQ(third->status, 429);
  EXPECT_GE(std::stoi(third->get_header_value("Retry-After")), 1);
}

// Holds every replay until released, to fill the pool.
class HeldVerifier : public Board::TryVerifier {
 public:
  explicit HeldVerifier(const Board::TryVerifier& inner) : inner_(inner) {}
  Board::Verification Verify(std::span<const std::uint8_t> r) const override {
    std::unique_lock lock(mutex_);
    ++inside_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_; });
    return inner_.Verify(r);
  }
  std::size_t MaxRecordBytes() const override { return inner_.MaxRecordBytes(); }
  void WaitInside(int n) const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return inside_ >= n; });
  }
  void Release() const {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  const Board::TryVerifier& inner_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  mutable int inside_ = 0;
  mutable bool released_ = false;
};

TEST_P(BoardApi, AFullVerificationPoolAnswersBusyAndReadsGoOn) {
  HeldVerifier held(fake);
  verifier = &held;
  Board::ServerOptions o = NoLimits();
  o.verifyWorkers = 1;
  o.verifyQueue = 0;
  Start(o);
  const Player ann = Register("Ann");
  int first = 0;
  std::thread a([&] {
    auto r = Send(ann.secret, FakeTry(kToday, 2, 1));
    first = r ? r->status : 0;
  });
  held.WaitInside(1);
  // The one worker is busy and there is no room to wait: the next try is turned away at once,
  // and reads still answer.
  auto busy = Send(ann.secret, FakeTry(kToday, 3, 3));
  ASSERT_TRUE(busy);
  EXPECT_EQ(busy->status, 503);
  EXPECT_EQ(busy->get_header_value("Retry-After"), "1");
  auto read = Client().Get("/v1/days/" + kToday + "/top");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->status, 200);
  held.Release();
  a.join();
  EXPECT_EQ(first, 201);
  EXPECT_EQ(Top(kToday)["entries"][0]["score"], 2);
  // Once the worker is free, the try turned away goes through.
  auto later = Send(ann.secret, FakeTry(kToday, 3, 3));
  ASSERT_TRUE(later);
  EXPECT_EQ(later->status, 201);
}

// A try waiting for a worker while long replays hold every one is answered busy after a while,
// instead of holding its connection until they end.
TEST_P(BoardApi, ATryWaitingTooLongForAWorkerIsAnsweredBusy) {
  HeldVerifier held(fake);
  verifier = &held;
  Board::ServerOptions o = NoLimits();
  o.verifyWorkers = 1;
  o.verifyQueue = 1;
  o.verifyWaitSeconds = 1;
  Start(o);
  const Player ann = Register("Ann");
  std::thread a([&] { Send(ann.secret, FakeTry(kToday, 2, 1)); });
  held.WaitInside(1);
  const auto begun = std::chrono::steady_clock::now();
  auto waited = Send(ann.secret, FakeTry(kToday, 3, 3));
  const auto took = std::chrono::steady_clock::now() - begun;
  held.Release();
  a.join();
  ASSERT_TRUE(waited);
  EXPECT_EQ(waited->status, 503);
  EXPECT_EQ(waited->get_header_value("Retry-After"), "1");
  EXPECT_GE(took, std::chrono::milliseconds(900)) << "it waited for a worker first";
}

TEST_P(BoardApi, OnlyTheAllowedPageOriginGetsCors) {
  Board::ServerOptions o = NoLimits();
  o.allowedOrigins = {"http://127.0.0.1:8080"};
  Start(o);
  auto allowed = Client().Get("/v1/health", {{"Origin", "http://127.0.0.1:8080"}});
  ASSERT_TRUE(allowed);
  EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), "http://127.0.0.1:8080");
  auto other = Client().Get("/v1/health", {{"Origin", "http://evil.example"}});
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));
  auto preflight = Client().Options("/v1/tries", {{"Origin", "http://127.0.0.1:8080"},
                                                  {"Access-Control-Request-Method", "POST"},
                                                  {"Access-Control-Request-Headers", "authorization"}});
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("Authorization"), std::string::npos);
}

TEST_P(BoardApi, ASilentClientIsDropped) {
  Board::ServerOptions o = NoLimits();
  o.timeoutSeconds = 1;
  Start(o);
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  const char partial[] = "POST /v1/tries HTTP/1.1\r\nHost: x\r\n";
  ASSERT_GT(write(s, partial, sizeof partial - 1), 0);
  // The board closes the connection (reads end) instead of waiting for the rest.
  timeval limit{30, 0};
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  char buf[256];
  const ssize_t n = read(s, buf, sizeof buf);
  EXPECT_GE(n, 0) << "the connection was still open after 30 s";
  close(s);
}

namespace {
// A connection to the board's port from a loopback address of its own choosing.
int ConnectFrom(const char* from, int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, from, &local.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(s);
    return -1;
  }
  timeval limit{30, 0};
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  return s;
}
// Whether the board has closed `s` (an end or a reset); false while it is open and silent.
bool ClosedNow(int s) {
  char buf[512];
  for (;;) {
    const ssize_t n = recv(s, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) continue;
    return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
  }
}
}  // namespace

// Slow clients cannot take every connection thread: one that trickles a header line now and then
// (each within the read timeout) is dropped once its request has taken `requestSeconds`, and one
// address holds at most `connectionsPerAddress` connections while another address is served.
TEST_P(BoardApi, TricklingClientsFromOneAddressCannotHoldTheBoard) {
  Board::ServerOptions o = NoLimits();
  o.timeoutSeconds = 3;
  o.requestSeconds = 2;
  o.connectionsPerAddress = 3;
  o.httpThreads = 4;
  Start(o);
  std::vector<int> held;
  for (int i = 0; i < 6; ++i) {
    const int s = ConnectFrom("127.0.0.2", port);
    ASSERT_GE(s, 0);
    const char start[] = "GET /v1/health HTTP/1.1\r\nHost: x\r\n";
    ASSERT_GT(write(s, start, sizeof start - 1), 0);
    held.push_back(s);
  }
  const auto begun = std::chrono::steady_clock::now();
  // Another address is served at once, while the trickle goes on.
  const int other = ConnectFrom("127.0.0.3", port);
  ASSERT_GE(other, 0);
  const char whole[] = "GET /v1/health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
  ASSERT_GT(write(other, whole, sizeof whole - 1), 0);
  char answer[16] = {};
  ASSERT_GT(read(other, answer, sizeof answer - 1), 0);
  EXPECT_EQ(std::string(answer).substr(0, 12), "HTTP/1.1 200");
  close(other);
  // Each keeps trickling a line every 200 ms until the board closes it.
  std::vector<bool> closed(held.size(), false);
  while (std::count(closed.begin(), closed.end(), false) > 0 &&
         std::chrono::steady_clock::now() - begun < std::chrono::seconds(20)) {
    for (size_t i = 0; i < held.size(); ++i) {
      if (closed[i]) continue;
      const char line[] = "X-Slow: 1\r\n";
      (void)send(held[i], line, sizeof line - 1, MSG_NOSIGNAL);
      closed[i] = ClosedNow(held[i]);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_EQ(std::count(closed.begin(), closed.end(), false), 0) << "trickling connections still open after 20 s";
  for (const int s : held) close(s);
}

TEST_P(BoardApi, TheSchemaIsVersionedAndANewerOneIsRefused) {
  EXPECT_EQ(store->SchemaVersion(), Board::kSchemaVersion);
  store->AddPlayer("00000000000000aa", "Ann", "hash", 1);
  // Opened again, it is migrated no further and keeps what it holds.
  store.reset();
  store = BoardTest::OpenStore(GetParam(), dir);
  EXPECT_EQ(store->PlayerBySecretHash("hash"), "00000000000000aa");
  store.reset();
  // As a later board would leave it.
  if (GetParam() == "postgresql") {
    PGconn* c = PQconnectdb(BoardTest::PostgresUrl());
    PQclear(PQexec(c, "UPDATE board_schema SET version = 99"));
    PQfinish(c);
  } else {
    sqlite3* db = nullptr;
    sqlite3_open(dir.File("board.db").c_str(), &db);
    sqlite3_exec(db, "UPDATE board_schema SET version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  try {
    BoardTest::OpenStore(GetParam(), dir);
    ADD_FAILURE() << "a database of a newer board was opened";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
  }
}

// A stop that comes while serving is only beginning (the process's SIGTERM right after it said
// it listens) used to be lost: the server served on and the process never ended. Asked before
// Serve, at once after it starts, or once it answers, Serve returns.
TEST(BoardServerStop, EndsServingWhenAskedAtAnyMomentOfTheStart) {
  TempDir dir{"korvanta-board"};
  auto store = BoardTest::OpenStore("sqlite", dir);
  BoardTest::FakeVerifier fake;
  enum class When { BeforeServe, RightAfterStart, OnceItAnswers };
  for (When when : {When::BeforeServe, When::RightAfterStart, When::OnceItAnswers}) {
    for (int attempt = 0; attempt < (when == When::RightAfterStart ? 20 : 1); ++attempt) {
      SCOPED_TRACE(static_cast<int>(when));
      Board::BoardServer server(*store, fake, {});
      const int port = server.Bind("127.0.0.1", 0);
      ASSERT_GT(port, 0);
      if (when == When::BeforeServe) server.Stop();
      std::atomic<bool> ended{false};
      std::thread serving([&] {
        server.Serve();
        ended = true;
      });
      if (when == When::OnceItAnswers) {
        httplib::Client c("127.0.0.1", port);
        for (int i = 0; i < 500 && !c.Get("/v1/health"); ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      if (when != When::BeforeServe) server.Stop();
      for (int i = 0; i < 500 && !ended; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_TRUE(ended) << "still serving 5 s after the stop (attempt " << attempt << ")";
      while (!ended) {  // a lost stop: ask again now that it runs, so the test ends
        server.Stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      serving.join();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardApi, ::testing::ValuesIn(BoardTest::Backends()),
                         [](const auto& info) { return info.param; });

}  // namespace
