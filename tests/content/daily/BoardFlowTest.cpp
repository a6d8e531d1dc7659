// The day's board as the day's screen drives it, against a board played by a fake HTTP client:
// BOARD asks the name first and shows the board's refusal, a registered player sees the top list
// and their own rank, an unreachable board says so, and a row's try becomes the ghost the next
// PLAY flies, its name on the HUD. No board set: none of it shows. An answer that comes after the
// scene was loaded again reaches none of the screens that are gone.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../GameSceneRig.h"
#include "engine/services/Http.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "run/DailyGhost.h"
#include "run/daily/DailyDate.h"
#include "run/daily/DailyRecord.h"

namespace {

using Korvanta::KRVGameController;
namespace Daily = Korvanta::Daily;

// Answers every request with what `answer` says, at the next Deliver, and keeps what was asked.
class ScriptedBoard final : public Engine::HttpClient {
 public:
  std::function<Engine::HttpResponse(const Engine::HttpRequest&)> answer;
  std::vector<std::string> asked;  // "METHOD path"
  bool holding = false;            // answers wait until it is false again
  void Send(Engine::HttpRequest request, Done done) override {
    asked.push_back(request.method + " " + request.url.substr(request.url.find('/', 8)));
    waiting_.push_back({std::move(request), std::move(done)});
  }
  void Deliver() override {
    if (holding) return;
    auto now = std::move(waiting_);
    waiting_.clear();
    for (auto& [request, done] : now) done(answer(request));
  }
  [[nodiscard]] int Pending() const override { return static_cast<int>(waiting_.size()); }

 private:
  std::vector<std::pair<Engine::HttpRequest, Done>> waiting_;
};

Engine::HttpResponse Json(int status, std::string body) {
  Engine::HttpResponse r;
  r.status = status;
  r.body = std::move(body);
  r.contentType = "application/json";
  return r;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

struct BoardFlowTest : ::testing::Test {
  const std::string today = Daily::DailyDate::TodayUtc().ToString();
  const std::string rivalTry = "00000000000000ab";
  std::unique_ptr<Korvanta::App::Game> game;
  Engine::World* w = nullptr;
  ScriptedBoard* board = nullptr;
  std::string nameAnswer = R"({"id": "00000000000000aa", "secret": ")" + std::string(64, 'c') + R"("})";
  int nameStatus = 201;
  bool reachable = true;
  // The day's top list, as the board sends it.
  std::string entries =
      R"([{"rank": 1, "name": "Kestrel", "player": "00000000000000bb", "score": 40, "try": ")" + rivalTry + R"("}])";

  void Boot(std::vector<std::string> sets) {
    Korvanta::App::Options options;
    options.headless = true;
    options.settingsPath = ":memory:";
    options.sets = std::move(sets);
    options.daily = today;
    game = Korvanta::App::Boot(options);
    ASSERT_NE(game, nullptr);
    w = game->world.get();
    auto fake = std::make_unique<ScriptedBoard>();
    board = fake.get();
    board->answer = [this](const Engine::HttpRequest& r) { return Answer(r); };
    Engine::Services::InstallHttp(*w, std::move(fake));
    Frames(5);
  }
  Engine::HttpResponse Answer(const Engine::HttpRequest& r) {
    const std::string path = r.url.substr(r.url.find('/', 8));
    if (!reachable) {
      Engine::HttpResponse none;
      none.error = "connection refused";
      return none;
    }
    if (r.method == "POST" && path == "/v1/players") return Json(nameStatus, nameAnswer);
    if (StartsWith(path, "/v1/days/" + today + "/top"))
      return Json(200, R"({"date": ")" + today + R"(", "entries": )" + entries + "}");
    if (StartsWith(path, "/v1/days/" + today + "/players/"))
      return Json(200, R"({"date": ")" + today + R"(", "player": "00000000000000aa", "name": "Ann", "rank": 12, )" +
                           R"("score": 3, "try": "00000000000000ac"})");
    if (path == "/v1/tries/" + rivalTry) {
      Daily::DailyRecord record;
      record.date = *Daily::DailyDate::Parse(today);
      record.score = 40;
      record.inputs.assign(600, 0);
      const auto bytes = Daily::Serialize(record);
      Engine::HttpResponse r200;
      r200.status = 200;
      r200.body.assign(bytes.begin(), bytes.end());
      return r200;
    }
    return Json(404, R"({"error": "no such thing"})");
  }
  void Frames(int n) { w->StepFrames(n, SceneRig::kFrame); }
  Engine::GameObject* At(const std::string& path) const { return Engine::Ui::FindByPath(*w, path); }
  bool Shown(const std::string& path) const { return Engine::Ui::IsShownElement(At(path)); }
  std::string TextOf(const std::string& path) const {
    auto* go = At(path);
    auto* t = go ? go->GetComponent<Engine::Ui::Text>() : nullptr;
    return t ? t->text : "<none at " + path + ">";
  }
  void Tap(const std::string& path) {
    ASSERT_TRUE(Engine::Ui::EventSystem::PressCenterOf(At(path))) << path;
    Frames(3);
  }
  // BOARD, the name typed into the popup's field, OK: the player joins and the panel opens.
  void JoinAs(const std::string& name) {
    Tap("Canvas/MainMenu/Board/ButtonBoard");
    Tap("Canvas/MainMenu/BoardName/Panel/Field");
    w->input().TypeText(name);
    Frames(1);
    Tap("Canvas/MainMenu/BoardName/Panel/Ok");
    Frames(5);
  }
};

TEST_F(BoardFlowTest, WithNoBoardSetNothingOfItShows) {
  ASSERT_NO_FATAL_FAILURE(Boot({}));
  EXPECT_TRUE(Shown("Canvas/MainMenu/DailyInfo"));
  EXPECT_FALSE(Shown("Canvas/MainMenu/Board"));
  EXPECT_FALSE(Shown("Canvas/MainMenu/BoardOpen"));
  EXPECT_FALSE(Shown("Canvas/MainMenu/BoardName"));
  EXPECT_TRUE(board->asked.empty());
}

TEST_F(BoardFlowTest, TheNameComesFirstAndARefusalShowsTheBoardsLine) {
  ASSERT_NO_FATAL_FAILURE(Boot({"board.url=http://board.test"}));
  ASSERT_TRUE(Shown("Canvas/MainMenu/Board/ButtonBoard"));
  Tap("Canvas/MainMenu/Board/ButtonBoard");
  ASSERT_TRUE(Shown("Canvas/MainMenu/BoardName/Panel/Field"));
  EXPECT_FALSE(Shown("Canvas/MainMenu/BoardOpen")) << "no list before a name";

  // Spaces only: our own check says so, nothing is sent.
  Tap("Canvas/MainMenu/BoardName/Panel/Field");
  w->input().TypeText("   ");
  Frames(1);
  Tap("Canvas/MainMenu/BoardName/Panel/Ok");
  EXPECT_EQ(TextOf("Canvas/MainMenu/BoardName/Panel/Error"), "A name needs more than spaces");
  EXPECT_TRUE(board->asked.empty());

  // The board refuses: its line, and the popup stays for another name.
  nameStatus = 400;
  nameAnswer = R"({"error": "a name is 1 to 16 letters, digits, spaces, - or _"})";
  Tap("Canvas/MainMenu/BoardName/Panel/Field");
  w->input().ReplaceText("Ann");
  Frames(1);
  Tap("Canvas/MainMenu/BoardName/Panel/Ok");
  Frames(3);
  EXPECT_EQ(board->asked, std::vector<std::string>{"POST /v1/players"});
  EXPECT_TRUE(Shown("Canvas/MainMenu/BoardName"));
  EXPECT_NE(TextOf("Canvas/MainMenu/BoardName/Panel/Error").find("1 to 16 letters"), std::string::npos);

  // Accepted: the popup goes and the board opens with the day.
  nameStatus = 201;
  nameAnswer = R"({"id": "00000000000000aa", "secret": ")" + std::string(64, 'c') + R"("})";
  Tap("Canvas/MainMenu/BoardName/Panel/Ok");
  Frames(5);
  EXPECT_FALSE(Shown("Canvas/MainMenu/BoardName"));
  ASSERT_TRUE(Shown("Canvas/MainMenu/BoardOpen"));
  EXPECT_EQ(TextOf("Canvas/MainMenu/BoardOpen/Rows/Row1/Name"), "Kestrel");
  EXPECT_EQ(TextOf("Canvas/MainMenu/BoardOpen/Own/Rank"), "12") << "the own rank, outside the ten";
  EXPECT_EQ(w->input().textReceiver(), nullptr);
}

TEST_F(BoardFlowTest, AnUnreachableBoardSaysSoInOneLine) {
  ASSERT_NO_FATAL_FAILURE(Boot({"board.url=http://board.test"}));
  reachable = false;
  Tap("Canvas/MainMenu/Board/ButtonBoard");
  Tap("Canvas/MainMenu/BoardName/Panel/Field");
  w->input().TypeText("Ann");
  w->input().TextKey(Engine::TextEvent::Kind::Submit);
  Frames(5);
  EXPECT_TRUE(Shown("Canvas/MainMenu/BoardName")) << "not registered";
  EXPECT_NE(TextOf("Canvas/MainMenu/BoardName/Panel/Error"), "");
  reachable = true;
  Tap("Canvas/MainMenu/BoardName/Panel/Ok");
  Frames(5);
  ASSERT_TRUE(Shown("Canvas/MainMenu/BoardOpen"));
  reachable = false;
  Tap("Canvas/MainMenu/BoardOpen/Close");
  Tap("Canvas/MainMenu/Board/ButtonBoard");
  Frames(5);
  EXPECT_EQ(TextOf("Canvas/MainMenu/BoardOpen/Status"), "The board cannot be reached (connection refused)");
  EXPECT_FALSE(Shown("Canvas/MainMenu/BoardOpen/Rows/Row1"));
  EXPECT_FALSE(Shown("Canvas/MainMenu/BoardOpen/Own"));
}

// "Tap a try to race its ghost" only where there is someone else's try to tap.
TEST_F(BoardFlowTest, TheHintToRaceATryShowsOnlyWithSomeoneElsesTryOnTheList) {
  const std::string own = R"([{"rank": 1, "name": "Ann", "player": "00000000000000aa", "score": 3, "try": )"
                          R"("00000000000000ac"}])";
  const struct {
    const char* what;
    std::string entries;
    const char* status;
    const char* note;
  } cases[] = {
      {"no tries yet", "[]", "No tries yet today: be the first", ""},
      {"only the player's own", own, "", ""},
      {"a rival's", entries, "", "Tap a try to race its ghost"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    entries = c.entries;
    ASSERT_NO_FATAL_FAILURE(Boot({"board.url=http://board.test"}));
    JoinAs("Ann");
    ASSERT_TRUE(Shown("Canvas/MainMenu/BoardOpen"));
    EXPECT_EQ(Shown("Canvas/MainMenu/BoardOpen/Status") ? TextOf("Canvas/MainMenu/BoardOpen/Status") : "", c.status);
    EXPECT_EQ(TextOf("Canvas/MainMenu/BoardOpen/Note"), c.note);
  }
}

TEST_F(BoardFlowTest, ARowsTryIsTheNextGhostWithItsNameAndTheOwnBestComesBack) {
  ASSERT_NO_FATAL_FAILURE(Boot({"board.url=http://board.test"}));
  JoinAs("Ann");
  ASSERT_TRUE(Shown("Canvas/MainMenu/BoardOpen/Rows/Row1"));
  Tap("Canvas/MainMenu/BoardOpen/Rows/Row1");
  Frames(5);
  EXPECT_EQ(board->asked.back(), "GET /v1/tries/" + rivalTry);
  EXPECT_FALSE(Shown("Canvas/MainMenu/BoardOpen")) << "chosen: back to the day's screen";
  EXPECT_EQ(TextOf("Canvas/MainMenu/DailyInfo/Ghost"), "Next ghost: Kestrel");

  // PLAY races it: the ghost flies the fetched record and the HUD names the rival.
  Tap("Canvas/MainMenu/Start/ButtonStart");
  Frames(5);
  auto* ghost = w->FindObjectOfType<Korvanta::DailyGhost>();
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->rival, "Kestrel");
  ASSERT_NE(ghost->flight(), nullptr);
  EXPECT_EQ(TextOf("Canvas/Game/Ghost"), "40 behind Kestrel");

  // The choice holds across the reload after a try; the chosen row again undoes it.
  w->LoadScene(w->activeSceneName());
  Frames(5);
  EXPECT_EQ(TextOf("Canvas/MainMenu/DailyInfo/Ghost"), "Next ghost: Kestrel");
  Tap("Canvas/MainMenu/Board/ButtonBoard");
  Frames(5);
  EXPECT_TRUE(Shown("Canvas/MainMenu/BoardOpen/Rows/Row1/Ghost")) << "the raced row is marked";
  Tap("Canvas/MainMenu/BoardOpen/Rows/Row1");
  Frames(2);
  EXPECT_FALSE(KRVGameController::chosenGhost(*w).has_value());
  EXPECT_FALSE(Shown("Canvas/MainMenu/DailyInfo/Ghost"));
  EXPECT_EQ(TextOf("Canvas/MainMenu/BoardOpen/Note"), "Tap a try to race its ghost");
}

TEST_F(BoardFlowTest, AnAnswerAfterTheSceneLoadedAgainReachesNoScreenThatIsGone) {
  ASSERT_NO_FATAL_FAILURE(Boot({"board.url=http://board.test"}));
  JoinAs("Ann");
  ASSERT_TRUE(Shown("Canvas/MainMenu/BoardOpen/Rows/Row1"));
  Tap("Canvas/MainMenu/BoardOpen/Close");

  // The day and a row's try are asked for; the scene loads again before either answer comes.
  board->holding = true;
  Tap("Canvas/MainMenu/Board/ButtonBoard");
  ASSERT_EQ(TextOf("Canvas/MainMenu/BoardOpen/Status"), "Loading\u2026");
  ASSERT_EQ(board->Pending(), 2) << "the day's top and the own row";
  w->LoadScene(w->activeSceneName());
  Frames(3);
  board->holding = false;
  Frames(5);
  EXPECT_EQ(board->Pending(), 0);
  EXPECT_FALSE(Shown("Canvas/MainMenu/BoardOpen")) << "the new day's screen has its board closed";
  EXPECT_TRUE(Shown("Canvas/MainMenu/Board/ButtonBoard"));
  EXPECT_FALSE(KRVGameController::chosenGhost(*w).has_value());
}

}  // namespace
