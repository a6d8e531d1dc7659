// The game's link to the day's board against a scripted HTTP client: the faults a real board
// does not easily make (no answer, 503 with Retry-After, garbage), the outbox's rules (one try a
// day, the best; days the board no longer takes; one request at a time), and callbacks that
// never reach what is gone. The same link against a real board: tests/board/BoardLinkTest.cpp.

#include <gtest/gtest.h>

#include "TempDir.h"
#include "core/MemorySettings.h"
#include "engine/World.h"
#include "engine/services/DebugLog.h"
#include "engine/services/FakeHttp.h"
#include "engine/services/Services.h"
#include "engine/settings/SqliteSettings.h"
#include "run/daily/BoardLink.h"
#include "run/daily/DailyBest.h"
#include "stored/StoredKeys.h"

namespace {

using EngineTest::FakeHttp;
using EngineTest::NoAnswer;
using EngineTest::Status;
using Korvanta::Daily::BoardLink;
using Korvanta::Daily::DailyDate;
using Korvanta::Daily::DailyRecord;
using Korvanta::Daily::DayBoard;

const DailyDate kToday{2027, 3, 10};
const std::string kId = "0123456789abcdef";
const std::string kSecret(64, 'c');

DailyRecord Try(int score, DailyDate date = kToday) {
  DailyRecord r;
  r.date = date;
  r.score = static_cast<uint32_t>(score);
  r.inputs.assign(50 + static_cast<size_t>(score), static_cast<int16_t>(score));
  return r;
}
std::string Body(const DailyRecord& r) {
  auto bytes = Korvanta::Daily::Serialize(r);
  return {bytes.begin(), bytes.end()};
}

// One world with the board set and a scripted client.
struct Rig {
  explicit Rig(const std::string& url = "http://127.0.0.1:8090", Engine::SettingsStore* store = nullptr) {
    world.UseSettings(store ? store : &memory);
    Engine::Services::Setup setup;
    if (!url.empty()) setup.config.Set("board.url", url);
    Engine::Services::Configure(world, std::move(setup));
    auto fake = std::make_unique<FakeHttp>();
    http = fake.get();
    Engine::Services::InstallHttp(world, std::move(fake));
    link = &BoardLink::Of(world);
    link->today = [] { return kToday; };
  }
  void Registered() { world.settings().SetString(Korvanta::StoredKeys::kBoardPlayer.name, kId + " " + kSecret); }
  void Seconds(double s) {
    for (double t = 0; t < s; t += 0.25) world.Step(0.25f);
  }
  void Frame() { world.Step(1.0f / 60); }
  [[nodiscard]] size_t Tries() const { return static_cast<size_t>(http->CountTo("/v1/tries")); }
  [[nodiscard]] const FakeHttp::Call& Last() const { return http->calls.back(); }
  // The link's warnings (the configuration's own, of keys a test leaves out, aside).
  [[nodiscard]] std::vector<std::string> Warnings() const {
    std::vector<std::string> out;
    for (const auto& w : log.warnings)
      if (w.rfind("board:", 0) == 0) out.push_back(w);
    return out;
  }

  Engine::Debug::Capture log;
  Engine::MemorySettings memory;
  Engine::World world{1};
  FakeHttp* http = nullptr;
  BoardLink* link = nullptr;
};

TEST(BoardLink, WithNoUsableBoardNothingIsSentNorShown) {
  for (const char* url : {"", "ftp://board.example", "http://user:pw@board.example"}) {
    Rig rig(url);
    rig.Registered();
    EXPECT_FALSE(rig.link->Enabled()) << url;
    int told = 0;
    for (const auto& w : rig.log.warnings) {
      told += w.rfind("configuration: board.url: ", 0) == 0 ? 1 : 0;
      EXPECT_EQ(w.find("pw@"), std::string::npos) << w;
    }
    EXPECT_EQ(told, *url ? 1 : 0) << url << ": a bad address is told once; none is no problem";
    rig.link->Offer(Try(7));
    std::optional<DayBoard> shown;
    rig.link->FetchDay(kToday, [&](const DayBoard& b) { shown = b; });
    std::string registered = "not called";
    rig.link->Register("Ann", [&](const std::string& why) { registered = why; });
    rig.Seconds(60);
    EXPECT_TRUE(rig.http->calls.empty()) << url;
    ASSERT_TRUE(shown) << url;
    EXPECT_EQ(shown->state, DayBoard::State::Off);
    EXPECT_EQ(registered, "no board is set");
    // The day's best is kept as without a board.
    EXPECT_EQ(Korvanta::Daily::ReadBest(rig.world.settings(), kToday)->score, 7);
  }
}

TEST(BoardLink, ATryWaitsForTheRegistrationAndGoesOnceItIsDone) {
  Rig rig;
  rig.link->Offer(Try(12));
  rig.Seconds(40);
  EXPECT_EQ(rig.Tries(), 0u) << "no player yet";
  EXPECT_EQ(rig.link->Unsent(), 1);

  int changed = 0;
  rig.link->OnChanged.AddUnownedListener([&] { ++changed; });
  std::string result = "not called";
  rig.link->Register("Ann 2", [&](const std::string& why) { result = why; });
  ASSERT_EQ(rig.http->calls.size(), 1u);
  EXPECT_EQ(rig.Last().request.method, "POST");
  EXPECT_EQ(rig.Last().request.url, "http://127.0.0.1:8090/v1/players");
  EXPECT_EQ(rig.Last().request.body, R"({"name":"Ann 2"})");
  rig.http->Answer(0, Status(201, R"({"id":")" + kId + R"(","secret":")" + kSecret + R"("})"));
  rig.Frame();
  EXPECT_EQ(result, "");
  EXPECT_TRUE(rig.link->Registered());
  EXPECT_EQ(rig.link->PlayerName(), "Ann 2");
  EXPECT_GE(changed, 1);

  ASSERT_EQ(rig.Tries(), 1u) << "the waiting try goes at once";
  const auto& send = rig.Last().request;
  EXPECT_EQ(send.body, Body(Try(12)));
  EXPECT_EQ(send.contentType, "application/octet-stream");
  ASSERT_EQ(send.headers.size(), 1u);
  EXPECT_EQ(send.headers[0], std::make_pair(std::string("Authorization"), "Bearer " + kSecret));
  EXPECT_EQ(send.url.find(kSecret), std::string::npos);
  rig.http->Answer(1, Status(201, R"({"id":"ab","score":12,"rank":1,"date":"2027-03-10"})"));
  rig.Frame();
  EXPECT_EQ(rig.link->Unsent(), 0);
  rig.Seconds(120);
  EXPECT_EQ(rig.Tries(), 1u) << "never sent again";
}

TEST(BoardLink, ARegistrationTheBoardRefusesSaysWhyAndStoresNothing) {
  struct Case {
    const char* name;
    std::optional<Engine::HttpResponse> answer;  // none: refused before asking
    const char* says;
  };
  const Case cases[] = {
      {"", std::nullopt, "at least one character"},
      {"Ann;DROP TABLE", std::nullopt, "only letters"},
      {"seventeen letters", std::nullopt, "at most 16"},
      {"   ", std::nullopt, "more than spaces"},
      {"Ann", Status(400, R"({"error":"a name is 1 to 16 letters"})"), "a name is 1 to 16 letters"},
      {"Ann", Status(429, "", 60), "too many new players"},
      {"Ann", NoAnswer("could not connect"), "cannot be reached (could not connect)"},
      {"Ann", Status(201, "<html>"), "not understood"},
      {"Ann", Status(201, R"({"id":"../x","secret":"y"})"), "not understood"},
  };
  for (const Case& c : cases) {
    Rig rig;
    std::string result = "not called";
    rig.link->Register(c.name, [&](const std::string& why) { result = why; });
    EXPECT_EQ(result, "not called") << "answers come in a frame, not inside the call";
    if (c.answer) {
      ASSERT_EQ(rig.http->calls.size(), 1u) << c.name;
      rig.http->Answer(0, *c.answer);
    } else {
      EXPECT_TRUE(rig.http->calls.empty()) << c.name;
    }
    rig.Frame();
    EXPECT_NE(result.find(c.says), std::string::npos) << c.name << ": " << result;
    EXPECT_FALSE(rig.link->Registered());
    EXPECT_FALSE(rig.world.settings().HasKey(Korvanta::StoredKeys::kBoardPlayer.name));
  }
}

TEST(BoardLink, NoAnswerOrABusyBoardKeepsTheTryAndItGoesAgainLater) {
  struct Case {
    const char* what;
    Engine::HttpResponse fault;
    double wait;  // seconds before the next attempt
  };
  const Case cases[] = {
      {"timed out", NoAnswer("timed out connecting"), 30},
      {"refused", NoAnswer("could not connect"), 30},
      {"503 with Retry-After", Status(503, R"({"error":"busy"})", 90), 90},
      {"503, a short Retry-After", Status(503, "", 1), 30},
      {"429", Status(429, "", 45), 45},
      {"500, garbage", Status(500, "\x01\x02 not json"), 30},
      {"404, a wrong path", Status(404, ""), 30},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.Registered();
    rig.link->Offer(Try(9));
    ASSERT_EQ(rig.Tries(), 1u) << c.what;
    rig.http->Answer(0, c.fault);
    rig.Frame();
    EXPECT_EQ(rig.link->Unsent(), 1) << c.what;
    rig.Seconds(c.wait - 2);
    EXPECT_EQ(rig.Tries(), 1u) << c.what << ": not before its time";
    rig.Seconds(4);
    ASSERT_EQ(rig.Tries(), 2u) << c.what;
    EXPECT_EQ(rig.Last().request.body, Body(Try(9)));
    rig.http->Answer(1, Status(200, R"({"id":"ab","score":9,"rank":3,"date":"2027-03-10"})"));
    rig.Frame();
    EXPECT_EQ(rig.link->Unsent(), 0) << c.what;
  }
}

TEST(BoardLink, ASecretTheBoardRefusesIsRenewedOnceWithTheStoredName) {
  const std::string kNewId = "fedcba9876543210";
  const std::string kNewSecret(64, 'd');
  const auto newPlayer = Status(201, R"({"id":")" + kNewId + R"(","secret":")" + kNewSecret + R"("})");
  const auto taken = Status(201, R"({"id":"ab","score":9,"rank":1,"date":"2027-03-10"})");
  const auto who = Status(401, R"({"error":"unknown player"})");
  struct Case {
    const char* what;
    std::string name;                             // the stored name; "" for none
    std::optional<Engine::HttpResponse> renewal;  // the board's answer to registering again
    std::optional<Engine::HttpResponse> resend;   // to the try sent with the new secret
    bool sent;                                    // the try is on the board in the end
  };
  const Case cases[] = {
      {"renewed", "Ann", newPlayer, taken, true},
      {"the registration refused", "Ann", Status(503, ""), std::nullopt, false},
      {"the registration unanswered", "Ann", NoAnswer(), std::nullopt, false},
      {"the new secret refused too", "Ann", newPlayer, who, false},
      {"no stored name", "", std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.Registered();
    if (!c.name.empty()) rig.world.settings().SetString(Korvanta::StoredKeys::kBoardName.name, c.name);
    rig.link->Offer(Try(9));
    ASSERT_EQ(rig.Tries(), 1u) << c.what;
    rig.http->Answer(0, who);
    rig.Frame();
    EXPECT_EQ(rig.world.settings().GetString(Korvanta::StoredKeys::kBoardPlayer.name, ""), "")
        << c.what << ": the refused secret is dropped";
    if (c.renewal) {
      ASSERT_EQ(rig.http->CountTo("/v1/players"), 1) << c.what;
      EXPECT_EQ(rig.Last().request.body, R"({"name":")" + c.name + R"("})") << c.what;
      rig.http->Answer(rig.http->calls.size() - 1, *c.renewal);
      rig.Frame();
    }
    if (c.resend) {
      ASSERT_EQ(rig.Tries(), 2u) << c.what << ": the try goes again at once";
      EXPECT_EQ(rig.Last().request.headers[0].second, "Bearer " + kNewSecret) << c.what;
      rig.http->Answer(rig.http->calls.size() - 1, *c.resend);
      rig.Frame();
    }
    rig.Seconds(300);
    EXPECT_LE(rig.http->CountTo("/v1/players"), 1) << c.what << ": registered again once at most";
    EXPECT_EQ(rig.Tries(), c.resend ? 2u : 1u) << c.what << ": nothing sent after giving up";
    EXPECT_EQ(rig.link->Unsent(), c.sent ? 0 : 1) << c.what << ": a try not taken stays in the outbox";
    EXPECT_EQ(rig.link->Trouble().empty(), c.sent) << c.what;
    EXPECT_EQ(rig.link->Registered(), c.sent) << c.what;
    int toldStop = 0;
    for (const auto& w : rig.Warnings()) {
      toldStop += w.find("not sent until the player joins") != std::string::npos ? 1 : 0;
      EXPECT_EQ(w.find(kSecret), std::string::npos) << w;
    }
    EXPECT_EQ(toldStop, c.sent ? 0 : 1) << c.what << ": giving up is told once";
    if (c.sent) continue;
    // The player joins again by hand: what waited goes.
    EXPECT_EQ(rig.link->LastName(), c.name) << c.what;
    rig.link->Register("Ann", {});
    rig.http->Answer(rig.http->calls.size() - 1, newPlayer);
    rig.Frame();
    EXPECT_TRUE(rig.link->Trouble().empty()) << c.what;
    ASSERT_EQ(rig.Tries(), c.resend ? 3u : 2u) << c.what;
    rig.http->Answer(rig.http->calls.size() - 1, taken);
    rig.Frame();
    EXPECT_EQ(rig.link->Unsent(), 0) << c.what;
  }
}

TEST(BoardLink, TwoTriesRefusedTogetherRenewTheRegistrationOnce) {
  // Today's and yesterday's tries are on the way with the old secret when the board forgets it.
  Rig rig;
  rig.Registered();
  rig.world.settings().SetString(Korvanta::StoredKeys::kBoardName.name, "Ann");
  const DailyDate yesterday = DailyDate::FromDayNumber(kToday.DayNumber() - 1);
  Korvanta::Daily::OfferBest(rig.world.settings(), Try(4, yesterday));
  rig.link->Offer(Try(9));
  ASSERT_EQ(rig.Tries(), 2u);
  rig.http->Answer(0, Status(401, ""));
  rig.Frame();
  ASSERT_EQ(rig.http->CountTo("/v1/players"), 1);
  const size_t registration = rig.http->calls.size() - 1;
  rig.http->Answer(1, Status(401, ""));
  rig.Frame();
  EXPECT_EQ(rig.http->CountTo("/v1/players"), 1) << "the second refusal waits for the same registration";
  const std::string newSecret(64, 'e');
  rig.http->Answer(registration, Status(201, R"({"id":"fedcba9876543210","secret":")" + newSecret + R"("})"));
  rig.Frame();
  ASSERT_EQ(rig.Tries(), 4u) << "both tries go again";
  for (size_t i : rig.http->Waiting()) {
    EXPECT_EQ(rig.http->calls[i].request.headers[0].second, "Bearer " + newSecret);
    rig.http->Answer(i, Status(201, "{}"));
  }
  rig.Frame();
  EXPECT_EQ(rig.link->Unsent(), 0);
  EXPECT_TRUE(rig.link->Trouble().empty());
}

TEST(BoardLink, ATryTheBoardRefusesForGoodIsDroppedWithALogLine) {
  for (int status : {409, 413, 422}) {
    Rig rig;
    rig.Registered();
    rig.link->Offer(Try(9));
    rig.http->Answer(0, Status(status, R"({"error":"replayed to 8, not 9\u001b[2J"})"));
    rig.Frame();
    EXPECT_EQ(rig.link->Unsent(), 0) << status;
    ASSERT_EQ(rig.Warnings().size(), 1u) << status;
    const std::string line = rig.Warnings()[0];
    EXPECT_NE(line.find("2027-03-10"), std::string::npos) << line;
    EXPECT_NE(line.find("refused (" + std::to_string(status)), std::string::npos) << line;
    EXPECT_NE(line.find("replayed to 8, not 9"), std::string::npos) << line;
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << "the board's text reaches no terminal raw";
    rig.Seconds(120);
    EXPECT_EQ(rig.Tries(), 1u) << status;
    // The day's best stays the player's own: only the board did not take it.
    EXPECT_EQ(Korvanta::Daily::ReadBest(rig.world.settings(), kToday)->score, 9);
  }
}

TEST(BoardLink, ATryGoesTheMomentItIsMadeWhateverTheLinkDidBefore) {
  Rig rig;
  rig.Seconds(10);  // the link has looked at its outbox: empty
  rig.Registered();
  rig.Seconds(10);
  rig.link->Offer(Try(6));
  EXPECT_EQ(rig.Tries(), 1u) << "not at the next look, 30 s on";
  rig.http->Answer(0, Status(201, "{}"));
  rig.Seconds(5);
  rig.link->Offer(Try(8));
  EXPECT_EQ(rig.Tries(), 2u);
}

TEST(BoardLink, ATryThatScoresNothingIsSentToo) {
  Rig rig;
  rig.Registered();
  rig.link->Offer(Try(0));
  EXPECT_EQ(rig.link->Unsent(), 1);
  ASSERT_EQ(rig.Tries(), 1u);
  rig.http->Answer(0, Status(201, "{}"));
  rig.Frame();
  EXPECT_EQ(rig.link->Unsent(), 0);
}

TEST(BoardLink, OneTryADayIsOnTheWayAtATimeAndABetterOneReplacesAWorseUnsentOne) {
  Rig rig;
  rig.Registered();
  rig.link->Offer(Try(5));
  rig.link->Offer(Try(9));  // while 5 is on the way
  rig.link->Offer(Try(3));  // worse: not the day's best
  EXPECT_EQ(rig.Tries(), 1u);
  rig.http->Answer(0, Status(201, "{}"));
  rig.Frame();
  ASSERT_EQ(rig.Tries(), 2u) << "the better one goes as soon as the first is answered";
  EXPECT_EQ(rig.Last().request.body, Body(Try(9)));
  rig.http->Answer(1, Status(201, "{}"));
  rig.Frame();
  EXPECT_EQ(rig.link->Unsent(), 0);

  // The board down: of two tries made meanwhile only the better one is sent.
  Rig down;
  down.Registered();
  down.link->Offer(Try(5));
  down.http->Answer(0, NoAnswer());
  down.Frame();
  down.link->Offer(Try(8));
  EXPECT_EQ(down.Tries(), 1u) << "the board asked for time: the new best waits with the rest";
  down.Seconds(31);
  ASSERT_EQ(down.Tries(), 2u);
  EXPECT_EQ(down.Last().request.body, Body(Try(8)));
}

TEST(BoardLink, DaysTheBoardNoLongerTakesAreDroppedWithALogLine) {
  Rig rig;
  rig.Registered();
  const auto day = [](int back) { return DailyDate::FromDayNumber(kToday.DayNumber() - back); };
  for (int back : {0, 1, 3}) Korvanta::Daily::OfferBest(rig.world.settings(), Try(10 + back, day(back)));
  EXPECT_EQ(rig.link->Unsent(), 3);
  rig.Frame();  // the first frame sends what waits
  ASSERT_EQ(rig.Tries(), 2u) << "today's and yesterday's";
  EXPECT_EQ(rig.http->calls[0].request.body, Body(Try(10, day(0))));
  EXPECT_EQ(rig.http->calls[1].request.body, Body(Try(11, day(1))));
  ASSERT_EQ(rig.Warnings().size(), 1u);
  EXPECT_NE(rig.Warnings()[0].find(day(3).ToString()), std::string::npos) << rig.Warnings()[0];
  for (size_t i : rig.http->Waiting()) rig.http->Answer(i, Status(201, "{}"));
  rig.Frame();
  EXPECT_EQ(rig.link->Unsent(), 0);
  rig.Seconds(60);
  EXPECT_EQ(rig.Warnings().size(), 1u) << "told once";
}

TEST(BoardLink, TheDaysListHasTheTopTenAndThePlayersOwnRow) {
  Rig rig;
  rig.Registered();
  std::string entries;
  for (int i = 1; i <= 12; ++i)
    entries += std::string(i > 1 ? "," : "") + R"({"rank":)" + std::to_string(i) + R"(,"name":"P)" + std::to_string(i) +
               R"(","player":")" + (i == 2 ? kId : "ffffffffffffffff") + R"(","score":)" + std::to_string(100 - i) +
               R"(,"try":"a)" + std::to_string(i) + R"("})";
  std::optional<DayBoard> got;
  rig.link->FetchDay(kToday, [&](const DayBoard& b) { got = b; });
  ASSERT_EQ(rig.http->calls.size(), 2u);
  EXPECT_EQ(rig.http->calls[0].request.url, "http://127.0.0.1:8090/v1/days/2027-03-10/top?n=10");
  EXPECT_EQ(rig.http->calls[1].request.url, "http://127.0.0.1:8090/v1/days/2027-03-10/players/" + kId);
  rig.http->Answer(0, Status(200, R"({"date":"2027-03-10","entries":[)" + entries + "]}"));
  rig.Frame();
  EXPECT_FALSE(got) << "one answer when both are in";
  rig.http->Answer(
      1, Status(200, R"({"date":"2027-03-10","player":")" + kId + R"(","name":"P2","rank":2,"score":98,"try":"a2"})"));
  rig.Frame();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->state, DayBoard::State::Ready);
  EXPECT_EQ(got->date, "2027-03-10");
  ASSERT_EQ(got->top.size(), 10u);
  EXPECT_EQ(got->top[0].name, "P1");
  EXPECT_TRUE(got->top[1].mine);
  EXPECT_FALSE(got->top[0].mine);
  ASSERT_TRUE(got->own);
  EXPECT_EQ(got->own->rank, 2);
  EXPECT_EQ(got->own->tryId, "a2");

  // No try of the player's that day (404), and rows of the wrong shape are left out.
  got.reset();
  rig.link->FetchDay(kToday, [&](const DayBoard& b) { got = b; });
  rig.http->Answer(2, Status(200, R"({"entries":[{"rank":"1","name":"x","score":5,"try":"aa"},
                                      {"rank":1,"name":"y","score":-5,"try":"aa"},
                                      {"rank":1,"name":"z","score":5,"try":"../x"},
                                      {"rank":2,"name":"ok","score":5,"try":"bb"}]})"));
  rig.http->Answer(3, Status(404, R"({"error":"no try"})"));
  rig.Frame();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->state, DayBoard::State::Ready);
  ASSERT_EQ(got->top.size(), 1u);
  EXPECT_EQ(got->top[0].name, "ok");
  EXPECT_FALSE(got->own);
}

TEST(BoardLink, AListThatCannotBeHadIsUnreachableWithOneLine) {
  const Engine::HttpResponse faults[] = {NoAnswer("timed out connecting"), Status(503, "", 2), Status(200, "[1,2"),
                                         Status(200, R"({"entries":7})"), Status(200, "null")};
  for (const auto& fault : faults) {
    Rig rig;  // not registered: the list alone is asked for
    std::optional<DayBoard> got;
    rig.link->FetchDay(kToday, [&](const DayBoard& b) { got = b; });
    ASSERT_EQ(rig.http->calls.size(), 1u);
    rig.http->Answer(0, fault);
    rig.Frame();
    ASSERT_TRUE(got) << fault.body;
    EXPECT_EQ(got->state, DayBoard::State::Unreachable) << fault.body;
    EXPECT_FALSE(got->error.empty());
    EXPECT_EQ(got->error.find('\n'), std::string::npos);
    EXPECT_TRUE(got->top.empty());
  }
}

TEST(BoardLink, AFetchedTryIsTheRecordOrNothing) {
  Rig rig;
  std::vector<std::optional<DailyRecord>> got;
  auto keep = [&](std::optional<DailyRecord> r) { got.push_back(std::move(r)); };
  rig.link->FetchTry("0a1b", keep);
  rig.link->FetchTry("0a1c", keep);
  rig.link->FetchTry("0a1d", keep);
  rig.link->FetchTry("../../v1/players", keep);  // never put in a path
  rig.link->FetchTry("", keep);
  ASSERT_EQ(rig.http->calls.size(), 3u);
  EXPECT_EQ(rig.http->calls[0].request.url, "http://127.0.0.1:8090/v1/tries/0a1b");
  rig.http->Answer(0, Status(200, Body(Try(14))));
  rig.http->Answer(1, Status(200, "KRVD but not a record"));
  rig.http->Answer(2, Status(404, R"({"error":"no such try"})"));
  rig.Frame();
  ASSERT_EQ(got.size(), 5u);
  size_t records = 0;
  for (auto& r : got)
    if (r) {
      ++records;
      EXPECT_EQ(r->inputs, Try(14).inputs);
      EXPECT_EQ(r->score, 14u);
    }
  EXPECT_EQ(records, 1u);
}

TEST(BoardLink, ACallbackNeverRunsAfterItsOwnerOrItsWorldIsGone) {
  Rig rig;
  rig.Registered();
  bool called = false;
  {
    Engine::ListenerOwner screen;
    rig.link->FetchDay(
        kToday, [&](const DayBoard&) { called = true; }, &screen);
    rig.link->FetchTry(
        "ab", [&](const std::optional<DailyRecord>&) { called = true; }, &screen);
  }
  for (size_t i : rig.http->Waiting()) rig.http->Answer(i, Status(200, "{}"));
  rig.Frame();
  EXPECT_FALSE(called) << "the screen went with a scene load";

  // A world that goes with requests under way and answers waiting takes them along.
  auto world = std::make_unique<Rig>();
  world->Registered();
  world->link->Offer(Try(4));
  world->link->FetchDay(kToday, [&](const DayBoard&) { called = true; });
  world->http->Answer(0, Status(201, "{}"));
  world.reset();
  EXPECT_FALSE(called);
}

// Two copies of the game on one settings file: what one sent and the other's better try merge
// so that the better try still waits; a try neither sent is never marked sent.
TEST(BoardLink, TwoCopiesOnOneSaveLoseNoTry) {
  TempDir dir;
  Engine::SqliteSettings::Options o;
  o.merge = Korvanta::StoredKeys::MergeRuleFor;
  Engine::SqliteSettings first(dir.File("k.db"), o), second(dir.File("k.db"), o);
  Rig a("http://127.0.0.1:8090", &first), b("http://127.0.0.1:8090", &second);
  a.Registered();
  b.world.settings().Reload();
  a.link->Offer(Try(5));
  b.link->Offer(Try(9));  // the other copy, its own better try, while the first is on the way
  a.http->Answer(0, Status(201, "{}"));
  a.Frame();
  b.http->Answer(0, NoAnswer());
  b.Frame();
  a.world.settings().Reload();
  b.world.settings().Reload();
  EXPECT_EQ(Korvanta::Daily::ReadBest(first, kToday)->score, 9);
  EXPECT_EQ(a.link->Unsent(), 1) << "9 is not on the board yet";
  EXPECT_EQ(b.link->Unsent(), 1);
}

}  // namespace
