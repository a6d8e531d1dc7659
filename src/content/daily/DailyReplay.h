#pragma once
// Replays a daily try from its record: the game's own simulation (rig, rings, colliders, the
// day's random stream) with no window, sound, scenery or screens, one physics step per recorded
// input. Safe to call from several threads at once: each call has a world of its own, and a
// replay touches nothing process-wide (docs/daily.md).

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "run/daily/DailyDate.h"
#include "run/daily/DailyRecord.h"

namespace Korvanta::Daily {

struct ReplayResult {
  DailyDate date;
  uint32_t score = 0;      // as the replay counted it
  uint32_t steps = 0;      // steps flown: to the crash, or every recorded step
  uint64_t stateHash = 0;  // of the final state (docs/daily.md)
  bool crashed = false;
  uint32_t recordedScore = 0;  // as the record's header says
  uint32_t recordedSteps = 0;
  // Empty when the replay agrees with the header; else one line saying how it does not.
  std::string disagreement;
};

struct ReplayOutcome {
  std::optional<ReplayResult> result;
  std::string error;  // one line, when the record was refused
};

[[nodiscard]] ReplayOutcome Replay(std::span<const uint8_t> recordBytes);
[[nodiscard]] ReplayResult Replay(const DailyRecord& record);

// {"date": "YYYY-MM-DD", "score": N, "steps": N, "stateHash": "16 hex digits"}
[[nodiscard]] std::string ToJson(const ReplayResult& result);

}  // namespace Korvanta::Daily
