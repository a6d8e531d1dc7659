#pragma once
// The game's link to the day's board: the player's registration, the outbox of tries waiting to
// be sent, and the day's top list and ghosts fetched for the screens. One per world; it has no
// screens of its own. With no board address set it is off: nothing is sent, fetched or shown,
// and the daily flight plays as it does without a board.
//
// Every answer reaches its callback on the main thread, from Pump (the frame calls it). A
// callback never runs after its world is gone, nor after `owner` (a component, a scene object
// or any ListenerOwner) is destroyed, so a screen torn down by a scene load is never called.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Event.h"
#include "run/daily/DailyDate.h"
#include "run/daily/DailyRecord.h"

namespace Engine {
class World;
}

namespace Korvanta::Daily {

struct BoardRow {
  int rank = 0;
  std::string name;
  int score = 0;
  std::string tryId;  // fetch it with FetchTry to race its ghost
  bool mine = false;  // the player's own row
};

struct DayBoard {
  enum class State { Off, Loading, Unreachable, Ready } state = State::Off;
  std::string date;             // YYYY-MM-DD
  std::vector<BoardRow> top;    // best first, at most 10
  std::optional<BoardRow> own;  // the player's own row, when they have a try that day
  std::string error;            // one line for the screen when Unreachable
};

// The board's own rule for a player's name: 1 to 16 letters, digits, spaces, '-' or '_', not
// spaces only. "" when `name` keeps it, else one line saying why not.
[[nodiscard]] std::string CheckPlayerName(const std::string& name);

class BoardLink {
 public:
  BoardLink() = default;
  BoardLink(const BoardLink&) = delete;
  BoardLink& operator=(const BoardLink&) = delete;
  ~BoardLink();

  static BoardLink& Of(Engine::World& world);

  [[nodiscard]] bool Enabled() const;     // a board address is set
  [[nodiscard]] bool Registered() const;  // id and secret are stored
  [[nodiscard]] std::string PlayerName() const;

  // Registers `name` (checked here first with CheckPlayerName); `done` gets "" on success or
  // one line saying why not. Waiting tries are sent once it succeeds.
  void Register(const std::string& name, std::function<void(std::string error)> done,
                Engine::ListenerOwner* owner = nullptr);
  // Stores the try in the outbox at once (it survives a killed process) and sends it when it
  // can. An answer (201, 200 for a resend, 409, 422) takes it out of the outbox; 5xx, 429 or no
  // answer keep it for later. Keeps each day's best unsent try only.
  void Offer(const DailyRecord& record);
  [[nodiscard]] int Unsent() const;

  // The day's top 10 and the player's own row. `done` runs once, with Ready or Unreachable
  // (Off when no board is set).
  void FetchDay(const DailyDate& date, std::function<void(const DayBoard&)> done,
                Engine::ListenerOwner* owner = nullptr);
  // A try on the board, to race as a ghost; nothing when it cannot be had.
  void FetchTry(const std::string& tryId, std::function<void(std::optional<DailyRecord>)> done,
                Engine::ListenerOwner* owner = nullptr);

  // Raised when an outbox entry was sent or a registration done: screens refresh.
  Korvanta::Event OnChanged;

  // Delivers finished answers and sends what is due; on the main thread, once a frame.
  void Pump();

 private:
  Engine::World* world_ = nullptr;
  std::vector<std::function<void()>> answers_;  // to deliver at the next Pump
};

}  // namespace Korvanta::Daily
