// The game's link to a real korvanta-board on loopback, with tries flown through the day's
// tunnel and verified by the board's replay: a player registers and their try is on the day's
// list; a try made while the board is down is kept across a new world on the reopened settings
// file and sent once when the board is back; a copied or forged try is dropped with a line; and
// the player's secret is in no log line, even with everything told (--verbose).

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <thread>

#include "ReplayPilot.h"
#include "TempDir.h"
#include "app/AutopilotRuns.h"
#include "app/Boot.h"
#include "e2e/ChildProcess.h"
#include "engine/World.h"
#include "engine/services/DebugLog.h"
#include "engine/services/FakeHttp.h"
#include "engine/services/Services.h"
#include "engine/services/http/PlatformHttp.h"
#include "engine/settings/SqliteSettings.h"
#include "run/KRVGameController.h"
#include "run/daily/BoardLink.h"
#include "run/daily/DailyBest.h"
#include "stored/StoredKeys.h"

namespace {

using Korvanta::Daily::BoardLink;
using Korvanta::Daily::DailyDate;
using Korvanta::Daily::DailyRecord;
using Korvanta::Daily::DayBoard;
using nlohmann::json;

// korvanta-board on loopback, on a port it keeps when started again.
class BoardProcess {
 public:
  BoardProcess(const std::string& db, const std::string& errPath) : db_(db), errPath_(errPath) { Start(0); }
  ~BoardProcess() { Stop(); }
  BoardProcess(const BoardProcess&) = delete;
  BoardProcess& operator=(const BoardProcess&) = delete;

  void Start(int port) {
    child_ = std::make_unique<KorvantaTest::ChildProcess>(
        std::vector<std::string>{KRV_BOARD_BINARY, "--listen", "127.0.0.1:" + std::to_string(port), "--db",
                                 "sqlite:" + db_},
        errPath_);
    std::string line;
    if (child_->ReadLine(&line)) {
      const auto at = line.find("127.0.0.1:");
      if (at != std::string::npos) port_ = std::atoi(line.c_str() + at + 10);
    }
  }
  void Restart() { Start(port_); }
  void Kill() {
    if (child_ && child_->pid > 0) kill(child_->pid, SIGKILL);
    if (child_) child_->Wait();
    child_.reset();
  }
  void Stop() {
    if (child_ && child_->pid > 0) kill(child_->pid, SIGTERM);
    if (child_) child_->Wait();
    child_.reset();
  }
  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  [[nodiscard]] json Get(const std::string& path) const {
    httplib::Client c("127.0.0.1", port_);
    c.set_read_timeout(20, 0);
    auto r = c.Get(path.c_str());
    return r && r->status == 200 ? json::parse(r->body, nullptr, false) : json();
  }
  // Another player, straight to the board: their secret.
  [[nodiscard]] std::string Register(const std::string& name) const {
    httplib::Client c("127.0.0.1", port_);
    auto r = c.Post("/v1/players", json{{"name", name}}.dump(), "application/json");
    return r && r->status == 201 ? json::parse(r->body)["secret"].get<std::string>() : "";
  }
  int Send(const std::string& secret, const DailyRecord& record) const {
    httplib::Client c("127.0.0.1", port_);
    c.set_read_timeout(60, 0);
    const auto bytes = Korvanta::Daily::Serialize(record);
    auto r = c.Post("/v1/tries", {{"Authorization", "Bearer " + secret}}, std::string(bytes.begin(), bytes.end()),
                    "application/octet-stream");
    return r ? r->status : 0;
  }

 private:
  std::string db_, errPath_;
  std::unique_ptr<KorvantaTest::ChildProcess> child_;
  int port_ = 0;
};

// One copy of the game: its settings file (every write told, as --verbose does), a world with
// the board set, and the platform's client, counted.
struct Game {
  Game(const std::string& settingsPath, const std::string& boardUrl) {
    Engine::SqliteSettings::Options o;
    o.merge = Korvanta::StoredKeys::MergeRuleFor;
    o.trace = [this](const std::string& line) { traced.push_back(line); };
    settings = std::make_unique<Engine::SqliteSettings>(settingsPath, o);
    world = std::make_unique<Engine::World>(1);
    world->UseSettings(settings.get());
    Engine::Services::Setup setup;
    setup.config.Set("board.url", boardUrl);
    Engine::Services::Configure(*world, std::move(setup));
    auto counting = std::make_unique<EngineTest::CountingHttp>(Engine::MakePlatformHttpClient());
    http = counting.get();
    Engine::Services::InstallHttp(*world, std::move(counting));
    link = &BoardLink::Of(*world);
  }
  ~Game() {
    world.reset();
    settings.reset();
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Frames (and real time, for the answers to come) until `done`, at most 60 s.
  bool Until(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
      world->Step(1.0f / 60);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  std::string Register(const std::string& name) {
    std::string result = "no answer";
    bool answered = false;
    link->Register(name, [&](const std::string& why) {
      result = why;
      answered = true;
    });
    Until([&] { return answered; });
    return result;
  }
  DayBoard Day(const DailyDate& day) {
    std::optional<DayBoard> got;
    link->FetchDay(day, [&](const DayBoard& b) { got = b; });
    Until([&] { return got.has_value(); });
    return got.value_or(DayBoard{});
  }

  std::vector<std::string> traced;
  std::unique_ptr<Engine::SqliteSettings> settings;
  std::unique_ptr<Engine::World> world;
  EngineTest::CountingHttp* http = nullptr;
  BoardLink* link = nullptr;
};

class LinkOnBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Debug::SetVerbose(true);
    ASSERT_GT(board.port(), 0) << "the board did not start";
  }
  void TearDown() override { Engine::Debug::SetVerbose(false); }

  // Every line anything wrote: the debug log, its warnings, the settings' trace.
  std::vector<std::string> Lines(const Game& game) const {
    std::vector<std::string> all = log.logs;
    all.insert(all.end(), log.warnings.begin(), log.warnings.end());
    all.insert(all.end(), game.traced.begin(), game.traced.end());
    return all;
  }

  TempDir dir{"korvanta-link"};
  BoardProcess board{dir.File("board.db"), dir.File("board.log")};
  const DailyDate today = DailyDate::TodayUtc();
  Engine::Debug::Capture log;
};

TEST_F(LinkOnBoard, ARegisteredPlayersTryIsOnTheDaysListAndTheSecretInNoLine) {
  const DailyRecord flown = BoardTest::FlownTry(today.ToString(), 600);
  ASSERT_GT(flown.score, 3u);
  Game game(dir.File("settings.db"), board.Url());
  ASSERT_EQ(game.Register("Ann"), "");
  ASSERT_TRUE(game.link->Registered());

  game.link->Offer(flown);
  ASSERT_TRUE(game.Until([&] { return game.link->Unsent() == 0; }));
  EXPECT_EQ(game.http->Count("POST " + board.Url() + "/v1/tries"), 1);

  const DayBoard day = game.Day(today);
  ASSERT_EQ(day.state, DayBoard::State::Ready) << day.error;
  ASSERT_EQ(day.top.size(), 1u);
  EXPECT_EQ(day.top[0].name, "Ann");
  EXPECT_EQ(day.top[0].score, static_cast<int>(flown.score)) << "ranked at its replay's score";
  EXPECT_TRUE(day.top[0].mine);
  ASSERT_TRUE(day.own);
  EXPECT_EQ(day.own->rank, 1);

  // Its ghost, fetched back, is the try as flown.
  std::optional<DailyRecord> ghost;
  bool fetched = false;
  game.link->FetchTry(day.own->tryId, [&](std::optional<DailyRecord> r) {
    ghost = std::move(r);
    fetched = true;
  });
  ASSERT_TRUE(game.Until([&] { return fetched; }));
  ASSERT_TRUE(ghost);
  EXPECT_EQ(ghost->inputs, flown.inputs);

  // The secret: stored, and in no line any part of the game wrote; the file is the owner's alone.
  const std::string stored = game.settings->GetString(Korvanta::StoredKeys::kBoardPlayer.name, "");
  const std::string secret = stored.substr(stored.find(' ') + 1);
  ASSERT_EQ(secret.size(), 64u);
  bool toldTheWrite = false;
  for (const auto& line : Lines(game)) {
    EXPECT_EQ(line.find(secret), std::string::npos) << line;
    toldTheWrite = toldTheWrite || line.find("boardPlayer = (hidden)") != std::string::npos;
  }
  EXPECT_TRUE(toldTheWrite) << "the write is told, its value not";
  for (const char* suffix : {"", "-wal"}) {
    struct stat st {};
    ASSERT_EQ(stat(dir.File(std::string("settings.db") + suffix).c_str(), &st), 0) << suffix;
    EXPECT_EQ(st.st_mode & 077, 0u) << suffix << ": readable by its owner alone";
  }
}

TEST_F(LinkOnBoard, ATryMadeWhileTheBoardIsDownIsKeptAcrossANewWorldAndSentOnceItIsBack) {
  const DailyRecord flown = BoardTest::FlownTry(today.ToString(), 600, 2);
  {
    Game game(dir.File("settings.db"), board.Url());
    ASSERT_EQ(game.Register("Bea"), "");
    board.Kill();
    game.link->Offer(flown);
    ASSERT_TRUE(game.Until([&] { return game.http->Pending() == 0 && game.http->Count("/v1/tries") == 1; }));
    EXPECT_EQ(game.link->Unsent(), 1) << "no answer: kept";
  }
  // The game is gone; the board comes back; a new copy opens the same file.
  board.Restart();
  ASSERT_GT(board.port(), 0);
  Game again(dir.File("settings.db"), board.Url());
  EXPECT_EQ(again.link->Unsent(), 1);
  ASSERT_TRUE(again.Until([&] { return again.link->Unsent() == 0; })) << "sent from the first frame";
  EXPECT_EQ(again.http->Count("/v1/tries"), 1);
  // Some more time: nothing more goes.
  for (int i = 0; i < 60 * 65; ++i) again.world->Step(1.0f / 60);
  again.Until([&] { return again.http->Pending() == 0; });
  EXPECT_EQ(again.http->Count("/v1/tries"), 1);
  const json top = board.Get("/v1/days/" + today.ToString() + "/top");
  ASSERT_TRUE(top.is_object());
  ASSERT_EQ(top["entries"].size(), 1u);
  EXPECT_EQ(top["entries"][0]["name"], "Bea");
  EXPECT_EQ(top["entries"][0]["score"], flown.score);
}

TEST_F(LinkOnBoard, APlayerTheBoardForgotRegistersAgainAndTheTryGoes) {
  const DailyRecord flown = BoardTest::FlownTry(today.ToString(), 600, 3);
  Game game(dir.File("settings.db"), board.Url());
  ASSERT_EQ(game.Register("Cid"), "");
  const std::string before = game.settings->GetString(Korvanta::StoredKeys::kBoardPlayer.name, "");
  // The board's database is reset: it starts again on an empty one, and knows nobody.
  board.Stop();
  for (const char* suffix : {"", "-wal", "-shm"}) std::remove(dir.File(std::string("board.db") + suffix).c_str());
  board.Restart();
  ASSERT_GT(board.port(), 0);

  game.link->Offer(flown);
  ASSERT_TRUE(game.Until([&] { return game.link->Unsent() == 0; })) << game.link->Trouble();
  EXPECT_EQ(game.http->Count("POST " + board.Url() + "/v1/tries"), 2) << "refused once, then taken";
  EXPECT_EQ(game.http->Count("POST " + board.Url() + "/v1/players"), 2) << "registered again once";
  EXPECT_TRUE(game.link->Registered());
  EXPECT_NE(game.settings->GetString(Korvanta::StoredKeys::kBoardPlayer.name, ""), before);
  EXPECT_EQ(game.link->Trouble(), "");
  const json top = board.Get("/v1/days/" + today.ToString() + "/top");
  ASSERT_TRUE(top.is_object());
  ASSERT_EQ(top["entries"].size(), 1u);
  EXPECT_EQ(top["entries"][0]["name"], "Cid");
  const std::string secret = before.substr(before.find(' ') + 1);
  for (const auto& line : Lines(game)) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_F(LinkOnBoard, ACopiedOrForgedTryIsDroppedWithALine) {
  const DailyRecord flown = BoardTest::FlownTry(today.ToString(), 600, 4);
  DailyRecord forged = flown;
  forged.score += 5;  // a header that claims more than its replay gives
  struct Case {
    const char* what;
    DailyRecord record;
    bool copied;  // another player sent it first
    int status;
  };
  const Case cases[] = {{"copied", flown, true, 409}, {"forged", forged, false, 422}};
  for (const Case& c : cases) {
    TempDir own{"korvanta-link-copy"};
    Game game(own.File("settings.db"), board.Url());
    ASSERT_EQ(game.Register(std::string("Cy ") + c.what), "");
    if (c.copied) {
      ASSERT_EQ(board.Send(board.Register(std::string("First ") + c.what), c.record), 201);
    }
    const size_t warned = log.warnings.size();
    game.link->Offer(c.record);
    ASSERT_TRUE(game.Until([&] { return game.link->Unsent() == 0; })) << c.what;
    bool told = false;
    for (size_t i = warned; i < log.warnings.size(); ++i)
      told = told || log.warnings[i].find("refused (" + std::to_string(c.status)) != std::string::npos;
    EXPECT_TRUE(told) << c.what;
    const DayBoard day = game.Day(today);
    EXPECT_FALSE(day.own) << c.what << ": not on the list";
  }
}

// The whole game: booted with --board as the program is, the player registers, the autopilot
// flies today's tunnel, and the try the game kept at its crash is on the board at its score.
TEST_F(LinkOnBoard, TheGamesDailyTryGoesToTheBoardWhenItEnds) {
  Korvanta::App::Options options;
  options.headless = true;
  options.settingsPath = dir.File("game.db");
  options.daily = today.ToString();
  options.board = board.Url();
  options.configPath = dir.File("none.conf");
  std::FILE* conf = std::fopen(options.configPath.c_str(), "w");
  ASSERT_TRUE(conf);
  std::fclose(conf);
  auto game = Korvanta::App::Boot(options);
  ASSERT_TRUE(game);
  auto& link = BoardLink::Of(*game->world);
  ASSERT_TRUE(link.Enabled());
  bool registered = false;
  link.Register("Autopilot", [&](const std::string& why) { registered = why.empty(); });
  auto until = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 30000 && !done(); ++i) {
      game->world->Step(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  };
  ASSERT_TRUE(until([&] { return registered; }));

  Korvanta::App::PlayOptions play;
  play.skill = 0.3f;
  play.maxGameSeconds = 600;
  ASSERT_EQ(Korvanta::App::PlayRuns(*game->world, play, {}).runs, 1);
  const auto best = Korvanta::Daily::ReadBest(*game->settings, today);
  ASSERT_TRUE(best) << "the try was kept at its end";
  ASSERT_TRUE(until([&] { return link.Unsent() == 0; }));
  const json top = board.Get("/v1/days/" + today.ToString() + "/top");
  ASSERT_TRUE(top.is_object());
  ASSERT_EQ(top["entries"].size(), 1u);
  EXPECT_EQ(top["entries"][0]["name"], "Autopilot");
  EXPECT_EQ(top["entries"][0]["score"], best->score);
}

}  // namespace
