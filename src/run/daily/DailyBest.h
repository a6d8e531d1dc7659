#pragma once
// Each day's best try in the stored settings: one key a day ("2027-01-02-dailyBest") holding
// "SCORE BASE64-RECORD", so that a merge of two copies keeps a best with its own record; the
// last seven days are kept (stored/StoredKeys.h, docs/settings.md).

#include <optional>

#include "core/Settings.h"
#include "run/daily/DailyDate.h"
#include "run/daily/DailyRecord.h"

namespace Korvanta::Daily {

inline constexpr int kDaysKept = 7;

struct DayBest {
  int score = 0;
  std::optional<DailyRecord> record;  // none when the stored record is damaged
};

// The best of `date`; none when the day has no stored try or its value is damaged.
[[nodiscard]] std::optional<DayBest> ReadBest(const Engine::SettingsStore& settings, const DailyDate& date);
// Keeps `record` as the day's best when it scores more than the stored one (a tie keeps the
// earlier). True when it was kept.
bool OfferBest(Engine::SettingsStore& settings, const DailyRecord& record);
// Removes the days before the last seven (counting `today`), up to two months back: their best
// tries and the board's note of them.
void DropOldDays(Engine::SettingsStore& settings, const DailyDate& today);

}  // namespace Korvanta::Daily
