#pragma once
// The daily try's flow around the run loop: DAILY on the menu and BACK on the day's screen load
// the scene again with the other game, PLAY begins a try (the run's start as the regular game
// shows it, and the ghost of the day's best or of a try chosen on the board beside the player),
// and the crash ends it: the record is kept for this world, a new best is stored and offered to
// the day's board, and the day's screen comes back with TRY AGAIN. No revive, no doubling, no
// chest room and no advertisement in a daily flight. The run itself (one input a physics step,
// the day's stream) stays the controller's (docs/daily.md).

#include <cstdint>
#include <optional>

#include "core/Event.h"
#include "core/RenderOptions.h"
#include "engine/PerWorld.h"
#include "run/daily/DailyDate.h"
#include "run/daily/DailyRecord.h"

namespace Korvanta {
class KRVGameController;
}

namespace Korvanta::Daily {

class DailyTryFlow : public Engine::ListenerOwner {
 public:
  // The flow of this controller's daily flight (`controller.daily`); with none it does nothing
  // but DAILY.
  explicit DailyTryFlow(KRVGameController& controller) : controller_(controller) {}

  // The day the next scene loads fly, and the record (and end state) of the last daily try
  // finished in this world. Static like the controller's `isPaused`, so they carry a choice across
  // the reload of the scene, and per world like it: dailyDay(world).
  static Engine::PerWorld<std::optional<DailyDate>> dailyDay;
  static Engine::PerWorld<std::optional<DailyRecord>> lastDailyTry;
  static Engine::PerWorld<uint64_t> lastDailyTryHash;

  // DAILY on the menu opens today's flight; BACK on the day's screen the regular game.
  void Toggle();
  // Begins the try (PLAY on the day's screen; a replay begins at once). Once per scene load.
  void Start();
  // The crash.
  void End();
  // What the day's screen shows of the day: its date, its best and the last try's score.
  void FillDaysScreen(RenderOptions& options) const;

 private:
  void SpawnGhost();

  KRVGameController& controller_;
};

}  // namespace Korvanta::Daily
