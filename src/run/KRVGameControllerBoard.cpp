// The day's board on the day's screen: BOARD opens the panel with the day's top ten (the first
// time after the player has given a name and been registered), a tap on a row fetches that try
// and makes it the ghost of the next tries of the day. With no board set none of this shows.

#include <algorithm>

#include "engine/World.h"
#include "run/KRVGameController.h"
#include "run/daily/BoardLink.h"
#include "screens/BoardPanel.h"
#include "screens/Canvas.h"
#include "screens/MainMenu.h"
#include "screens/NameEntry.h"

namespace Korvanta {

Engine::PerWorld<std::optional<KRVGameController::ChosenGhost>> KRVGameController::chosenGhost;

namespace {

Canvases::BoardLine LineOf(const Daily::BoardRow& row, const std::string& racing) {
  return {row.rank, row.name, row.score, row.mine, !racing.empty() && row.tryId == racing};
}

}  // namespace

void KRVGameController::SetUpBoard() {
  Canvases::MainMenu* menu = canvas ? canvas->mainMenu : nullptr;
  if (!menu || !daily || daily->replaying()) return;
  // A choice made on another day races nothing today.
  if (auto& chosen = chosenGhost(world()); chosen && chosen->record.date != daily->date()) chosen.reset();
  if (!Daily::BoardLink::Of(world()).Enabled()) return;
  menu->OnBoardClicked.AddListener(this, &KRVGameController::OpenBoard);
  if (menu->boardPanel) menu->boardPanel->OnRowClicked.AddListener(this, &KRVGameController::OnBoardRowClicked);
  if (menu->nameEntry)
    menu->nameEntry->OnSubmitted.AddListener(this, [this](const std::string& name) { OnBoardNameSubmitted(name); });
  // A try sent, a registration done: an open board shows the day as it now stands.
  Daily::BoardLink::Of(world()).OnChanged.AddListener(this, [this] {
    if (canvas && canvas->mainMenu && canvas->mainMenu->boardPanel && canvas->mainMenu->boardPanel->open())
      FetchBoard();
  });
}

void KRVGameController::OpenBoard() {
  Canvases::MainMenu* menu = canvas ? canvas->mainMenu : nullptr;
  auto& link = Daily::BoardLink::Of(world());
  if (!menu || !daily || !link.Enabled()) return;
  if (!link.Registered()) {
    if (menu->nameEntry) {
      // After the board forgot the player, the popup says so and offers the name they had.
      menu->nameEntry->Open(link.LastName());
      if (!link.Trouble().empty()) menu->nameEntry->ShowRefusal(link.Trouble());
    }
    return;
  }
  board_ = Daily::DayBoard{};
  board_.state = Daily::DayBoard::State::Loading;
  board_.date = daily->date().ToString();
  ShowBoard(board_);
  FetchBoard();
}

void KRVGameController::FetchBoard() {
  if (!daily) return;
  Daily::BoardLink::Of(world()).FetchDay(
      daily->date(), [this](const Daily::DayBoard& day) { ShowBoard(day); }, this);
}

void KRVGameController::ShowBoard(const Daily::DayBoard& day) {
  Canvases::MainMenu* menu = canvas ? canvas->mainMenu : nullptr;
  if (!menu || !menu->boardPanel) return;
  board_ = day;
  const auto& chosen = chosenGhost(world());
  const std::string racing = chosen ? chosen->tryId : std::string();
  Canvases::BoardView view;
  view.date = day.date.empty() && daily ? daily->date().ToString() : day.date;
  switch (day.state) {
    case Daily::DayBoard::State::Ready:
      view.state = Canvases::BoardView::State::Ready;
      break;
    case Daily::DayBoard::State::Loading:
      view.state = Canvases::BoardView::State::Loading;
      break;
    case Daily::DayBoard::State::Off:
      view.state = Canvases::BoardView::State::Unreachable;
      view.error = "No board is set";
      break;
    case Daily::DayBoard::State::Unreachable:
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
  if (std::string trouble = Daily::BoardLink::Of(world()).Trouble(); !trouble.empty()) view.note = trouble;
  menu->boardPanel->Render(view);
}

void KRVGameController::OnBoardRowClicked(int index) {
  const Daily::BoardRow* row = nullptr;
  if (index == Canvases::BoardPanel::kOwnRow && board_.own)
    row = &*board_.own;
  else if (index >= 0 && index < static_cast<int>(board_.top.size()))
    row = &board_.top[index];
  if (!row || !daily) return;
  auto& chosen = chosenGhost(world());
  // The player's own try, or the chosen one again: back to the default, the own best.
  if (row->mine || (chosen && chosen->tryId == row->tryId)) {
    chosen.reset();
    ShowBoard(board_);
    ShowMainMenu();
    return;
  }
  Canvases::BoardView view = canvas->mainMenu->boardPanel->view();
  view.note = "Fetching " + row->name + "'s try\u2026";
  canvas->mainMenu->boardPanel->Render(view);
  const std::string name = row->name, tryId = row->tryId;
  Daily::BoardLink::Of(world()).FetchTry(
      tryId,
      [this, name, tryId](std::optional<Daily::DailyRecord> record) {
        Canvases::BoardPanel* panel = canvas && canvas->mainMenu ? canvas->mainMenu->boardPanel : nullptr;
        const bool usable = record && daily && record->date == daily->date() && record->steps() > 0;
        if (!usable) {
          if (panel && panel->open()) {
            Canvases::BoardView v = panel->view();
            v.note = record ? "That try is not of today's flight" : "That try could not be fetched";
            panel->Render(v);
          }
          return;
        }
        ChooseGhost(std::move(*record), name, tryId);
        // Chosen: back to the day's screen, where PLAY races it.
        if (panel) panel->Close();
      },
      this);
}

void KRVGameController::ChooseGhost(Daily::DailyRecord record, const std::string& name, const std::string& tryId) {
  chosenGhost(world()) = ChosenGhost{std::move(record), name, tryId};
  ShowMainMenu();
  if (canvas && canvas->mainMenu && canvas->mainMenu->boardPanel && canvas->mainMenu->boardPanel->open())
    ShowBoard(board_);
}

void KRVGameController::OnBoardNameSubmitted(const std::string& name) {
  Canvases::NameEntry* entry = canvas && canvas->mainMenu ? canvas->mainMenu->nameEntry : nullptr;
  if (!entry) return;
  if (std::string why = Daily::CheckPlayerName(name); !why.empty()) {
    entry->ShowRefusal(why);
    return;
  }
  entry->ShowBusy();
  Daily::BoardLink::Of(world()).Register(
      name,
      [this](const std::string& error) {
        Canvases::NameEntry* e = canvas && canvas->mainMenu ? canvas->mainMenu->nameEntry : nullptr;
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

}  // namespace Korvanta
