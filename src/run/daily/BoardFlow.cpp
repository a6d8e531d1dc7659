#include "run/daily/BoardFlow.h"

#include <algorithm>
#include <utility>

#include "engine/World.h"
#include "run/daily/DailyFlight.h"
#include "screens/BoardPanel.h"
#include "screens/MainMenu.h"
#include "screens/NameEntry.h"
#include "stored/StoredKeys.h"

namespace Korvanta::Daily {

Engine::PerWorld<std::optional<BoardFlow::ChosenGhost>> BoardFlow::chosenGhost;

namespace {

Canvases::BoardLine LineOf(const BoardRow& row, const std::string& racing) {
  return {row.rank, row.name, row.score, row.mine, !racing.empty() && row.tryId == racing};
}

}  // namespace

void BoardFlow::SetUp(const Parts& parts) {
  parts_ = parts;
  Canvases::MainMenu* menu = parts_.mainMenu;
  const DailyFlight* daily = parts_.daily;
  if (!parts_.world || !menu || !daily || daily->replaying()) return;
  Engine::World& world = *parts_.world;
  // A choice made on another day races nothing today.
  if (auto& chosen = chosenGhost(world); chosen && chosen->record.date != daily->date()) chosen.reset();
  if (!BoardLink::Of(world).Enabled()) return;
  menu->OnBoardClicked.AddListener(this, &BoardFlow::OpenBoard);
  if (menu->boardPanel) menu->boardPanel->OnRowClicked.AddListener(this, &BoardFlow::OnRowClicked);
  if (menu->nameEntry) menu->nameEntry->OnSubmitted.AddListener(this, &BoardFlow::OnNameSubmitted);
  // A try sent, a registration done: an open board shows the day as it now stands.
  BoardLink::Of(world).OnChanged.AddListener(this, [this] {
    if (PanelOpen()) FetchBoard();
  });
}

bool BoardFlow::PanelOpen() const {
  return parts_.mainMenu && parts_.mainMenu->boardPanel && parts_.mainMenu->boardPanel->open();
}

void BoardFlow::OpenBoard() {
  Canvases::MainMenu* menu = parts_.mainMenu;
  if (!parts_.world || !menu || !parts_.daily) return;
  auto& link = BoardLink::Of(*parts_.world);
  if (!link.Enabled()) return;
  if (!link.Registered()) {
    if (menu->nameEntry) {
      // After the board forgot the player, the popup says so and offers the name they had.
      menu->nameEntry->Open(link.LastName());
      if (!link.Trouble().empty()) menu->nameEntry->ShowRefusal(link.Trouble());
    }
    return;
  }
  board_ = DayBoard{};
  board_.state = DayBoard::State::Loading;
  board_.date = parts_.daily->date().ToString();
  ShowBoard(board_);
  FetchBoard();
}

void BoardFlow::FetchBoard() {
  if (!parts_.world || !parts_.daily) return;
  BoardLink::Of(*parts_.world)
      .FetchDay(
          parts_.daily->date(), [this](const DayBoard& day) { ShowBoard(day); }, this);
}

void BoardFlow::ShowBoard(const DayBoard& day) {
  Canvases::MainMenu* menu = parts_.mainMenu;
  if (!parts_.world || !menu || !menu->boardPanel) return;
  board_ = day;
  const auto& chosen = chosenGhost(*parts_.world);
  const std::string racing = chosen ? chosen->tryId : std::string();
  Canvases::BoardView view;
  view.date = day.date.empty() && parts_.daily ? parts_.daily->date().ToString() : day.date;
  switch (day.state) {
    case DayBoard::State::Ready:
      view.state = Canvases::BoardView::State::Ready;
      break;
    case DayBoard::State::Loading:
      view.state = Canvases::BoardView::State::Loading;
      break;
    case DayBoard::State::Off:
      view.state = Canvases::BoardView::State::Unreachable;
      view.error = "No board is set";
      break;
    case DayBoard::State::Unreachable:
      view.state = Canvases::BoardView::State::Unreachable;
      view.error = day.error;
      break;
  }
  for (const auto& row : day.top) view.top.push_back(LineOf(row, racing));
  if (day.own) view.own = LineOf(*day.own, racing);
  // The hint only where there is someone else's try to tap: the own row races nothing new.
  const bool rivalListed = std::any_of(day.top.begin(), day.top.end(), [](const auto& row) { return !row.mine; });
  view.note = chosen        ? "Next ghost: " + chosen->name
              : rivalListed ? std::string("Tap a try to race its ghost")
                            : std::string();
  if (std::string trouble = BoardLink::Of(*parts_.world).Trouble(); !trouble.empty()) view.note = trouble;
  menu->boardPanel->Render(view);
}

void BoardFlow::OnRowClicked(int index) {
  const BoardRow* row = nullptr;
  if (index == Canvases::BoardPanel::kOwnRow && board_.own)
    row = &*board_.own;
  else if (index >= 0 && index < static_cast<int>(board_.top.size()))
    row = &board_.top[index];
  Canvases::BoardPanel* panel = parts_.mainMenu ? parts_.mainMenu->boardPanel : nullptr;
  if (!row || !parts_.daily || !parts_.world || !panel) return;
  auto& chosen = chosenGhost(*parts_.world);
  // The player's own try, or the chosen one again: back to the default, the own best.
  if (row->mine || (chosen && chosen->tryId == row->tryId)) {
    chosen.reset();
    ShowBoard(board_);
    OnGhostChanged.Invoke();
    return;
  }
  Canvases::BoardView view = panel->view();
  view.note = "Fetching " + row->name + "'s try\u2026";
  panel->Render(view);
  const std::string name = row->name, tryId = row->tryId;
  BoardLink::Of(*parts_.world)
      .FetchTry(
          tryId,
          [this, name, tryId](std::optional<DailyRecord> record) {
            Canvases::BoardPanel* shown = parts_.mainMenu ? parts_.mainMenu->boardPanel : nullptr;
            const bool usable = record && parts_.daily && record->date == parts_.daily->date() && record->steps() > 0;
            if (!usable) {
              if (shown && shown->open()) {
                Canvases::BoardView v = shown->view();
                v.note = record ? "That try is not of today's flight" : "That try could not be fetched";
                shown->Render(v);
              }
              return;
            }
            ChooseGhost(std::move(*record), name, tryId);
            // Chosen: back to the day's screen, where PLAY races it.
            if (shown) shown->Close();
          },
          this);
}

void BoardFlow::ChooseGhost(DailyRecord record, const std::string& name, const std::string& tryId) {
  if (!parts_.world) return;
  chosenGhost(*parts_.world) = ChosenGhost{std::move(record), name, tryId};
  OnGhostChanged.Invoke();
  if (PanelOpen()) ShowBoard(board_);
}

void BoardFlow::OnNameSubmitted(const std::string& name) {
  Canvases::NameEntry* entry = parts_.mainMenu ? parts_.mainMenu->nameEntry : nullptr;
  if (!entry || !parts_.world) return;
  if (std::string why = CheckPlayerName(name); !why.empty()) {
    entry->ShowRefusal(why);
    return;
  }
  entry->ShowBusy();
  BoardLink::Of(*parts_.world)
      .Register(
          name,
          [this](const std::string& error) {
            Canvases::NameEntry* e = parts_.mainMenu ? parts_.mainMenu->nameEntry : nullptr;
            if (!e) return;
            if (!error.empty()) {
              e->ShowRefusal(error);
              return;
            }
            e->Close();
            OpenBoard();
          },
          this);
}

void BoardFlow::FillDaysScreen(RenderOptions& options) const {
  const DailyFlight* daily = parts_.daily;
  if (!parts_.world || !daily) return;
  Engine::World& world = *parts_.world;
  if (BoardLink::Of(world).Enabled()) options.SetFlag("board", true);
  // Only where a ghost will fly: the GHOST setting off races nobody.
  if (const auto& chosen = chosenGhost(world);
      chosen && chosen->record.date == daily->date() && StoredKeys::IsOn(world.settings(), StoredKeys::kDailyGhost))
    options.Set("dailyGhost", chosen->name);
}

}  // namespace Korvanta::Daily
