#pragma once
// A calendar day of the daily flight (UTC, so that everyone's day is the same tunnel) and the
// seed of its tunnel, which depends on the date alone (docs/daily.md gives the function).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Korvanta::Daily {

struct DailyDate {
  int year = 2000;
  int month = 1;
  int day = 1;

  // "YYYY-MM-DD" of a real day from 2000-01-01 to 9999-12-31, else nothing and `why` says why.
  static std::optional<DailyDate> Parse(std::string_view text, std::string* why = nullptr);
  // The form kept in records: YYYYMMDD as one number; nothing when it is no real day.
  static std::optional<DailyDate> FromNumber(uint32_t yyyymmdd);
  static DailyDate TodayUtc();

  [[nodiscard]] std::string ToString() const;
  [[nodiscard]] uint32_t ToNumber() const { return static_cast<uint32_t>(year * 10000 + month * 100 + day); }
  // Days since 1970-01-01.
  [[nodiscard]] int64_t DayNumber() const;
  [[nodiscard]] static DailyDate FromDayNumber(int64_t days);
  bool operator==(const DailyDate&) const = default;
};

// FNV-1a (64 bits) of the text "korvanta daily " followed by the date as YYYY-MM-DD.
[[nodiscard]] uint64_t DaySeed(const DailyDate& date);

}  // namespace Korvanta::Daily
