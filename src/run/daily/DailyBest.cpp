#include "run/daily/DailyBest.h"

#include <string>

#include "core/Settings.h"
#include "stored/StoredKeys.h"

namespace Korvanta::Daily {

namespace {
constexpr int kSweepDays = 60;

std::string KeyOf(const DailyDate& date) { return StoredKeys::kDailyBest.For(date.ToString()); }
}  // namespace

std::optional<DayBest> ReadBest(const Engine::SettingsStore& settings, const DailyDate& date) {
  const std::string key = KeyOf(date);
  if (!settings.HasKey(key)) return std::nullopt;
  const std::string value = settings.GetString(key, "");
  const size_t space = value.find(' ');
  if (space == 0 || space == std::string::npos || space > 9) return std::nullopt;
  DayBest best;
  for (size_t i = 0; i < space; ++i) {
    if (value[i] < '0' || value[i] > '9') return std::nullopt;
    best.score = best.score * 10 + (value[i] - '0');
  }
  if (auto bytes = Base64Decode(std::string_view(value).substr(space + 1))) {
    ParsedRecord parsed = Parse(*bytes);
    if (parsed.record && parsed.record->date == date) best.record = std::move(parsed.record);
  }
  return best;
}

bool OfferBest(Engine::SettingsStore& settings, const DailyRecord& record) {
  if (auto best = ReadBest(settings, record.date); best && best->score >= static_cast<int>(record.score)) return false;
  settings.SetString(KeyOf(record.date), std::to_string(record.score) + " " + Base64Encode(Serialize(record)));
  return true;
}

void DropOldDays(Engine::SettingsStore& settings, const DailyDate& today) {
  const int64_t day = today.DayNumber();
  for (int back = kDaysKept; back < kDaysKept + kSweepDays; ++back) {
    const std::string date = DailyDate::FromDayNumber(day - back).ToString();
    // The board's note of what it answered for goes with the try it was about.
    for (const std::string& key : {StoredKeys::kDailyBest.For(date), StoredKeys::kBoardSent.For(date)})
      if (settings.HasKey(key)) settings.DeleteKey(key);
  }
}

}  // namespace Korvanta::Daily
