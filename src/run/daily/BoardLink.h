#pragma once
// The game's link to the day's board: the player's registration, the outbox of tries waiting to
// be sent, and the day's top list and ghosts fetched for the screens. One per world; it has no
// screens of its own. With no board address set (the configuration's `board.url`, which
// `--board` and the page's `?board=` set) it is off: nothing is sent, fetched or shown, and the
// daily flight plays as it does without a board. docs/board-client.md tells the whole of it.
//
// The outbox is the day's best itself (run/daily/DailyBest.h, kept when the try ends) with the
// score the board has answered for (StoredKeys::kBoardSent): a day whose best scores more is
// waiting. So a better try replaces a worse unsent one, a killed process loses nothing, and two
// copies of the game merge without losing a try (both keys only grow).
//
// Every answer reaches its callback on the main thread, in the world's frame. A callback never
// runs after its world is gone, nor after `owner` (a component, a scene object or any
// ListenerOwner) is destroyed, so a screen torn down by a scene load is never called.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Event.h"
#include "engine/services/Http.h"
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

// The board's day that `today` (UTC) lets it take tries of: today and yesterday.
[[nodiscard]] bool BoardTakesDay(const DailyDate& day, const DailyDate& today);

class BoardLink {
 public:
  BoardLink() = default;
  BoardLink(const BoardLink&) = delete;
  BoardLink& operator=(const BoardLink&) = delete;
  ~BoardLink();

  static BoardLink& Of(Engine::World& world);

  [[nodiscard]] bool Enabled() const;     // a usable board address is set
  [[nodiscard]] bool Registered() const;  // id and secret are stored
  [[nodiscard]] std::string PlayerName() const;
  // The name last registered, kept also after the board forgot the player (the name popup
  // offers it again); "" when none.
  [[nodiscard]] std::string LastName() const;
  // One line for the screens when tries cannot be sent until the player joins again (the board
  // refused the stored secret and registering again failed); "" otherwise.
  [[nodiscard]] std::string Trouble() const { return trouble_; }
  // The board's address as set (for a line on the screen); "" when none.
  [[nodiscard]] std::string Address() const;

  // Registers `name` (checked here first with CheckPlayerName); `done` gets "" on success or
  // one line saying why not. Waiting tries are sent once it succeeds.
  //
  // A 401 to a try (the board no longer knows the stored secret: its database was reset) drops
  // the stored player and registers once again with the stored name, then resends; if that fails
  // too, nothing is sent until the player joins again, and `Trouble()` and one warning say so.
  void Register(const std::string& name, std::function<void(std::string error)> done,
                Engine::ListenerOwner* owner = nullptr);
  // Keeps the try as the day's best when it is better (it usually is already: the daily flight
  // keeps it when the try ends) and sends the day's best when it can. An answer (201, 200 for a
  // resend, 409, 422, 413) settles it; 5xx, 429 or no answer keep it for later.
  void Offer(const DailyRecord& record);
  // Days whose best the board has not answered for yet.
  [[nodiscard]] int Unsent() const;

  // The day's top 10 and the player's own row. `done` runs once, with Ready or Unreachable
  // (Off, at the next frame, when no board is set).
  void FetchDay(const DailyDate& date, std::function<void(const DayBoard&)> done,
                Engine::ListenerOwner* owner = nullptr);
  // A try on the board, to race as a ghost; nothing when it cannot be had.
  void FetchTry(const std::string& tryId, std::function<void(std::optional<DailyRecord>)> done,
                Engine::ListenerOwner* owner = nullptr);

  // Raised when an outbox entry was settled or a registration done: screens refresh.
  Korvanta::Event OnChanged;

  // Sends what is due (at the first frame with a board, then every ~30 s while tries wait);
  // the world's frame calls it.
  void Pump();

  // Seconds between tries to send while the board cannot be reached.
  static constexpr double kRetrySeconds = 30;
  // Seconds a request may take (connecting, sending, reading each).
  static constexpr double kRequestSeconds = 10;
  // Tests: the day the link takes as today (UTC).
  std::function<DailyDate()> today = &DailyDate::TodayUtc;

 private:
  struct Target;
  [[nodiscard]] const Target* Board() const;
  [[nodiscard]] Engine::HttpClient& Http() const;
  [[nodiscard]] double Now() const;
  void SendDue();
  void Send(const DailyDate& day);
  void Sent(const DailyDate& day, int score, const std::string& secret, const Engine::HttpResponse& answer);
  void Unauthorized(const std::string& what, const std::string& secret);
  void GiveUp(const std::string& why);
  void Settle(const DailyDate& day, int score);
  void Later(const Engine::HttpResponse& answer);

  Engine::World* world_ = nullptr;
  mutable std::string configured_;           // the address text last parsed
  mutable std::shared_ptr<Target> address_;  // parsed from it; null when none or unusable
  std::set<uint32_t> sending_;               // days with a try on the way
  bool registering_ = false;
  bool renewing_ = false;  // the next Register renews the registration after a 401
  bool renewed_ = false;   // registered again after a 401, and no try has been taken since
  std::string trouble_;
  double waitUntil_ = 0;  // world time before which nothing is sent (after a failure, a Retry-After)
  double nextLook_ = 0;   // world time of the next look at the outbox
  std::vector<std::function<void()>> immediate_;  // answers that need no request: next frame
};

}  // namespace Korvanta::Daily
