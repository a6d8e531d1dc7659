#pragma once
// What the game controller holds while it flies a daily try: the day, the run's own random
// stream, and either the record being made (a live try) or the record being replayed. The
// controller takes one input per physics step from here, so a try depends on its steps only,
// never on the display's pace (docs/determinism.md).

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Random.h"
#include "run/daily/DailyDate.h"
#include "run/daily/DailyRecord.h"

namespace Korvanta::Daily {

class DailyFlight {
 public:
  // A live try of `date`, recording as it goes.
  DailyFlight(const DailyDate& date, uint8_t plane);
  // A replay of `record`: its inputs in place of the player's.
  explicit DailyFlight(DailyRecord record);

  [[nodiscard]] const DailyDate& date() const { return record_.date; }
  [[nodiscard]] bool replaying() const { return replaying_; }
  [[nodiscard]] Engine::Random& stream() { return stream_; }
  [[nodiscard]] const Engine::Random& stream() const { return stream_; }

  // A drag's roll in degrees, kept until the next step takes it.
  void AddRoll(float degrees) { pendingRoll_ += degrees; }
  [[nodiscard]] float pendingRoll() const { return pendingRoll_; }
  // The roll of the step that begins now, in degrees (a whole number of kRollUnit). A live try
  // records it and keeps what rounding left for the next step; a replay reads it.
  float TakeStepRoll();
  // True when a replay has used every recorded step.
  [[nodiscard]] bool inputsUsed() const { return replaying_ && step_ >= record_.inputs.size(); }

  void AddPoint() { ++score_; }
  void Crash() { crashed_ = true; }
  [[nodiscard]] int score() const { return score_; }
  [[nodiscard]] uint32_t steps() const { return step_; }
  [[nodiscard]] bool crashed() const { return crashed_; }
  [[nodiscard]] bool running() const { return running_; }
  void SetRunning(bool on) { running_ = on; }

  // The steps a try may last: a record holds no more (tests shorten it).
  uint32_t longest = kMaxSteps;

  // The finished try of a live flight (its score and every step so far).
  [[nodiscard]] DailyRecord Record() const;
  [[nodiscard]] const DailyRecord& source() const { return record_; }

 private:
  DailyRecord record_;
  bool replaying_ = false;
  Engine::Random stream_;
  float pendingRoll_ = 0;
  uint32_t step_ = 0;
  int score_ = 0;
  bool crashed_ = false;
  bool running_ = false;
};

}  // namespace Korvanta::Daily
