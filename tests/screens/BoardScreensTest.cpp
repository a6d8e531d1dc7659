// The day's board on the daily screen, as a player sees it: BOARD only with a board set, the
// panel's rows, own rank, loading and unreachable states, taps on rows, and the name popup with
// its text field, OK, CANCEL and the board's line for a refused name.

#include <algorithm>

#include "ScreensFixture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextField.h"
#include "screens/BoardPanel.h"
#include "screens/NameEntry.h"

using namespace ScreensTest;
using Canvases::BoardLine;
using Canvases::BoardView;

namespace {

const Korvanta::RenderOptions kDay{{"dailyDate", "2027-01-02"}, {"dailyBest", "12"}, {"board", "true"}};

BoardView Ready(int rows, std::optional<BoardLine> own = std::nullopt) {
  BoardView v;
  v.state = BoardView::State::Ready;
  v.date = "2027-01-02";
  for (int i = 0; i < rows; ++i) v.top.push_back({i + 1, "P" + std::to_string(i + 1), 100 - i, false, false});
  v.own = std::move(own);
  return v;
}

class BoardScreensTest : public ScreensFixture {
 protected:
  Canvases::MainMenu* menu = nullptr;
  Canvases::BoardPanel* panel = nullptr;
  Canvases::NameEntry* entry = nullptr;
  std::vector<int> rowsClicked;
  std::vector<std::string> names;
  void SetUp() override {
    ScreensFixture::SetUp();
    menu = canvas->mainMenu;
    menu->Render(kDay);
    panel = menu->boardPanel;
    entry = menu->nameEntry;
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(entry, nullptr);
    panel->OnRowClicked.AddUnownedListener([this](int i) { rowsClicked.push_back(i); });
    entry->OnSubmitted.AddUnownedListener([this](const std::string& n) { names.push_back(n); });
    log.Watch(menu->OnBoardClicked, "Board");
    log.Watch(entry->OnCancelled, "Cancelled");
    log.Watch(panel->OnClosed, "Closed");
    Frames(1);
  }
  [[nodiscard]] std::vector<std::string> ShownRows() const {
    std::vector<std::string> out;
    for (int i = 1; i <= Canvases::BoardPanel::kRows; ++i) {
      const std::string row = "Canvas/MainMenu/BoardOpen/Rows/Row" + std::to_string(i);
      if (Shown(row)) out.push_back(TextOf(row + "/Rank") + " " + TextOf(row + "/Name") + " " + TextOf(row + "/Score"));
    }
    return out;
  }
};

TEST_F(BoardScreensTest, BoardShowsOnlyOnTheDaysScreenWithABoardSet) {
  const struct {
    const char* what;
    Korvanta::RenderOptions options;
    bool shown;
  } cases[] = {
      {"the day's screen with a board", kDay, true},
      {"no board set", {{"dailyDate", "2027-01-02"}}, false},
      {"board is not true", {{"dailyDate", "2027-01-02"}, {"board", "1"}}, false},
      {"the regular menu", {{"board", "true"}}, false},
  };
  for (const auto& c : cases) {
    panel->Render(Ready(1));
    menu->Render(c.options);
    EXPECT_EQ(Shown("Canvas/MainMenu/Board/ButtonBoard"), c.shown) << c.what;
    if (!c.shown) {
      EXPECT_FALSE(Shown("Canvas/MainMenu/BoardOpen")) << c.what << ": the panel goes with it";
    }
  }
  menu->Render(kDay);
  log.Clear();
  Tap("Canvas/MainMenu/Board/ButtonBoard");
  EXPECT_EQ(log.entries, std::vector<std::string>{"Board"});
}

TEST_F(BoardScreensTest, ThePanelShowsTheStateItIsGiven) {
  BoardView unreachable;
  unreachable.state = BoardView::State::Unreachable;
  unreachable.error = "The board did not answer";
  BoardView ownOutside = Ready(10, BoardLine{42, "Me", 3, true, false});
  BoardView ownInside = Ready(3);
  ownInside.top[1].mine = true;
  ownInside.own = ownInside.top[1];
  const struct {
    const char* what;
    BoardView view;
    std::string status;  // empty: no status line
    size_t rows;
    bool ownRow;
  } cases[] = {
      {"loading", BoardView{}, "Loading\u2026", 0, false},
      {"unreachable", unreachable, "The board did not answer", 0, false},
      {"no tries yet", Ready(0), "No tries yet today: be the first", 0, false},
      {"own rank outside the ten", ownOutside, "", 10, true},
      {"own rank among them", ownInside, "", 3, false},
      {"more than ten given", Ready(12), "", 10, false},
  };
  for (const auto& c : cases) {
    panel->Render(c.view);
    EXPECT_TRUE(Shown("Canvas/MainMenu/BoardOpen")) << c.what;
    EXPECT_EQ(Shown("Canvas/MainMenu/BoardOpen/Status"), !c.status.empty()) << c.what;
    if (!c.status.empty()) {
      EXPECT_EQ(TextOf("Canvas/MainMenu/BoardOpen/Status"), c.status) << c.what;
    }
    EXPECT_EQ(ShownRows().size(), c.rows) << c.what;
    EXPECT_EQ(Shown("Canvas/MainMenu/BoardOpen/Own"), c.ownRow) << c.what;
    EXPECT_EQ(Shown("Canvas/MainMenu/BoardOpen/OwnCaption"), c.ownRow) << c.what;
  }
  panel->Render(ownOutside);
  EXPECT_EQ(ShownRows().front(), "1 P1 100");
  EXPECT_EQ(TextOf("Canvas/MainMenu/BoardOpen/Own/Rank"), "42");
  EXPECT_EQ(TextOf("Canvas/MainMenu/BoardOpen/Own/Name"), "Me");
}

TEST_F(BoardScreensTest, TheOwnRowAndTheRacedRowAreMarkedAndTapsReportTheirRow) {
  BoardView view = Ready(4, BoardLine{17, "Me", 2, true, false});
  view.top[2].racing = true;
  view.note = "Next ghost: P3";
  panel->Render(view);
  EXPECT_TRUE(Shown("Canvas/MainMenu/BoardOpen/Rows/Row3/Ghost"));
  EXPECT_FALSE(Shown("Canvas/MainMenu/BoardOpen/Rows/Row1/Ghost"));
  EXPECT_EQ(TextOf("Canvas/MainMenu/BoardOpen/Note"), "Next ghost: P3");
  auto color = [&](const std::string& path) { return At(path)->GetComponent<Engine::Ui::Image>()->color; };
  EXPECT_NE(color("Canvas/MainMenu/BoardOpen/Own"), color("Canvas/MainMenu/BoardOpen/Rows/Row1"));
  EXPECT_NE(color("Canvas/MainMenu/BoardOpen/Rows/Row3"), color("Canvas/MainMenu/BoardOpen/Rows/Row1"));

  Tap("Canvas/MainMenu/BoardOpen/Rows/Row3");
  Tap("Canvas/MainMenu/BoardOpen/Own");
  Tap("Canvas/MainMenu/BoardOpen/Rows/Row1");
  EXPECT_EQ(rowsClicked, (std::vector<int>{2, Canvases::BoardPanel::kOwnRow, 0}));
  Tap("Canvas/MainMenu/BoardOpen/Close");
  EXPECT_FALSE(Shown("Canvas/MainMenu/BoardOpen"));
  EXPECT_EQ(log.Count("Closed"), 1);
  // The day's screen is pressable again under it.
  EXPECT_TRUE(Pressable("Canvas/MainMenu/Start/ButtonStart"));
}

TEST_F(BoardScreensTest, OpeningTheSettingsClosesTheBoardAndTheOtherWayRound) {
  panel->Render(Ready(2));
  Tap("Canvas/MainMenu/Settings/ButtonSettings");
  EXPECT_FALSE(Shown("Canvas/MainMenu/BoardOpen"));
  EXPECT_TRUE(Shown("Canvas/MainMenu/Settings/SettingsOpen"));
  Tap("Canvas/MainMenu/Board/ButtonBoard");
  EXPECT_FALSE(Shown("Canvas/MainMenu/Settings/SettingsOpen"));
}

TEST_F(BoardScreensTest, TheNamePopupTakesOnlyWhatTheBoardAcceptsAndReportsIt) {
  entry->Open("");
  ASSERT_TRUE(Shown("Canvas/MainMenu/BoardName/Panel/Field"));
  EXPECT_TRUE(entry->field->focused()) << "a keyboard can type at once";
  Tap("Canvas/MainMenu/BoardName/Panel/Field");
  world.input().TypeText("Ann-Marie_2!?é with a very long tail");
  Frames(1);
  EXPECT_EQ(entry->field->value(), "Ann-Marie_2 with") << "refused characters dropped, cut at 16";
  EXPECT_EQ(TextOf("Canvas/MainMenu/BoardName/Panel/Field/Text"), "Ann-Marie_2 with");
  Tap("Canvas/MainMenu/BoardName/Panel/Ok");
  EXPECT_EQ(names, std::vector<std::string>{"Ann-Marie_2 with"});

  // Waiting for the board: OK rests; a refusal shows the board's line and OK works again.
  entry->ShowBusy();
  EXPECT_FALSE(Pressable("Canvas/MainMenu/BoardName/Panel/Ok"));
  Tap("Canvas/MainMenu/BoardName/Panel/Ok");
  EXPECT_EQ(names.size(), 1u);
  entry->ShowRefusal("that name is taken by a rule of the board, try another one please");
  EXPECT_TRUE(Pressable("Canvas/MainMenu/BoardName/Panel/Ok"));
  // Too long for one line of the box: two, between words, within it.
  std::string shown = TextOf("Canvas/MainMenu/BoardName/Panel/Error");
  ASSERT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << shown;
  EXPECT_LE(At("Canvas/MainMenu/BoardName/Panel/Error")->GetComponent<Engine::Ui::Text>()->PreferredWidth(),
            At("Canvas/MainMenu/BoardName/Panel/Error")->GetComponent<Engine::Ui::RectTransform>()->rect().width);
  std::replace(shown.begin(), shown.end(), '\n', ' ');
  EXPECT_EQ(shown, "That name is taken by a rule of the board, try another one please");

  // Enter in the field submits as OK does; Escape cancels as CANCEL does.
  Tap("Canvas/MainMenu/BoardName/Panel/Field");
  world.input().TextKey(Engine::TextEvent::Kind::Backspace);
  world.input().TextKey(Engine::TextEvent::Kind::Submit);
  Frames(1);
  EXPECT_EQ(names.back(), "Ann-Marie_2 wit");
  Tap("Canvas/MainMenu/BoardName/Panel/Field");
  world.input().TextKey(Engine::TextEvent::Kind::Cancel);
  Frames(1);
  EXPECT_FALSE(Shown("Canvas/MainMenu/BoardName"));
  EXPECT_EQ(log.Count("Cancelled"), 1);
  EXPECT_EQ(world.input().textReceiver(), nullptr) << "no field keeps the typing once the popup is gone";

  entry->Open("Bo");
  Tap("Canvas/MainMenu/BoardName/Panel/Cancel");
  EXPECT_FALSE(Shown("Canvas/MainMenu/BoardName"));
  EXPECT_EQ(log.Count("Cancelled"), 2);
}

TEST_F(BoardScreensTest, TheDaysScreenNamesTheChosenGhost) {
  Korvanta::RenderOptions day = kDay;
  menu->Render(day);
  EXPECT_FALSE(Shown("Canvas/MainMenu/DailyInfo/Ghost"));
  day.Set("dailyGhost", "Ann");
  menu->Render(day);
  EXPECT_TRUE(Shown("Canvas/MainMenu/DailyInfo/Ghost"));
  EXPECT_EQ(TextOf("Canvas/MainMenu/DailyInfo/Ghost"), "Next ghost: Ann");
}

}  // namespace
