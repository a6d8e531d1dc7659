#pragma once
// Honest daily tries made without the game's screens: a pilot that searches the day's tunnel
// with the replay itself, holding one roll for each half second and keeping the one that flies
// furthest. Deterministic, so a test's records are the same on every run.

#include <cstdint>
#include <string>

#include "content/daily/DailyReplay.h"

namespace BoardTest {

// A try of `date` of about `steps` steps (less where the pilot finds no way on), with the
// score its replay gives. `variant` picks another line through the same rings.
inline Korvanta::Daily::DailyRecord FlownTry(const std::string& date, std::uint32_t steps, int variant = 0) {
  using Korvanta::Daily::DailyRecord;
  DailyRecord r;
  r.date = *Korvanta::Daily::DailyDate::Parse(date);
  const std::size_t segment = 25;
  const std::int16_t rolls[] = {0, 40, -40, 120, -120, 300, -300};
  const std::size_t n = std::size(rolls);
  while (r.inputs.size() < steps) {
    std::uint32_t furthest = 0;
    std::int16_t chosen = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const std::int16_t roll = rolls[(k + static_cast<std::size_t>(variant)) % n];
      DailyRecord t = r;
      t.inputs.resize(r.inputs.size() + segment, roll);
      t.inputs.resize(t.inputs.size() + 100, 0);  // and a look ahead, flying straight on
      const auto result = Korvanta::Daily::Replay(t);
      if (result.steps > furthest) {
        furthest = result.steps;
        chosen = roll;
      }
    }
    if (furthest <= r.inputs.size() + 1) break;
    r.inputs.resize(r.inputs.size() + segment, chosen);
  }
  const auto result = Korvanta::Daily::Replay(r);
  r.inputs.resize(result.steps);
  r.score = result.score;
  return r;
}

}  // namespace BoardTest
