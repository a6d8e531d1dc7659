#pragma once
// The day's board on the day's screen, when a board is set: BOARD opens the panel with the day's
// top ten and the player's own row (the first time after asking the player's name and
// registering it), a try sent or a registration done refreshes an open panel, and a tap on a row
// fetches that try and makes it the ghost of the next tries of the day instead of the player's
// own best (the player's own row, or the chosen one again, goes back to the own best). The
// controller sets it up at start-up; the listeners it adds to the screens and to the board's link
// are its own and go with it. With no board set none of this shows.

#include <optional>
#include <string>

#include "core/Event.h"
#include "core/RenderOptions.h"
#include "engine/PerWorld.h"
#include "run/daily/BoardLink.h"
#include "run/daily/DailyRecord.h"

namespace Engine {
class World;
}

namespace Canvases {
class MainMenu;
}

namespace Korvanta::Daily {

class DailyFlight;

class BoardFlow : public Engine::ListenerOwner {
 public:
  // What the flow works with; with any missing the board does not show.
  struct Parts {
    Engine::World* world = nullptr;
    Canvases::MainMenu* mainMenu = nullptr;  // the day's screen, with the board's panel and name entry
    const DailyFlight* daily = nullptr;      // none: the regular game
  };

  // The try the next tries of the day race. Per world, like the controller's `isPaused`: the
  // choice carries across the reload after each try.
  struct ChosenGhost {
    DailyRecord record;
    std::string name;
    std::string tryId;
  };
  static Engine::PerWorld<std::optional<ChosenGhost>> chosenGhost;

  // Forgets a choice made on another day, and with a board set listens to BOARD, the panel's rows,
  // the name entry and the board's link. A replay has no board.
  void SetUp(const Parts& parts);
  void OpenBoard();
  // Shows a fetched day on the board's panel, the chosen ghost's row marked.
  void ShowBoard(const DayBoard& board);
  // The next tries of the day race this record (a try fetched from the board) as their ghost.
  void ChooseGhost(DailyRecord record, const std::string& name, const std::string& tryId);
  // What the day's screen shows of the board: that there is one, and whose ghost PLAY races.
  void FillDaysScreen(RenderOptions& options) const;

  // The next ghost changed: the day's screen shows it.
  Korvanta::Event OnGhostChanged;

 private:
  void OnRowClicked(int index);
  void OnNameSubmitted(const std::string& name);
  void FetchBoard();
  [[nodiscard]] bool PanelOpen() const;

  Parts parts_;
  DayBoard board_;  // the day as last fetched
};

}  // namespace Korvanta::Daily
