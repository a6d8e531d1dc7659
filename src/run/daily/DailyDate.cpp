#include "run/daily/DailyDate.h"

#include <chrono>
#include <cstdio>

namespace Korvanta::Daily {

namespace {
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysIn(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}
bool Valid(int y, int m, int d) { return y >= 2000 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysIn(y, m); }
}  // namespace

std::optional<DailyDate> DailyDate::Parse(std::string_view text, std::string* why) {
  auto fail = [&](const char* reason) -> std::optional<DailyDate> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return fail("expected a date as YYYY-MM-DD");
  int parts[3] = {0, 0, 0};
  const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p)
    for (int i = 0; i < lengths[p]; ++i) {
      const char c = text[static_cast<size_t>(starts[p]) + static_cast<size_t>(i)];
      if (c < '0' || c > '9') return fail("expected a date as YYYY-MM-DD");
      parts[p] = parts[p] * 10 + (c - '0');
    }
  if (!Valid(parts[0], parts[1], parts[2])) return fail("no such day (from 2000-01-01 to 9999-12-31)");
  return DailyDate{parts[0], parts[1], parts[2]};
}

std::optional<DailyDate> DailyDate::FromNumber(uint32_t n) {
  int y = static_cast<int>(n / 10000), m = static_cast<int>(n / 100 % 100), d = static_cast<int>(n % 100);
  if (!Valid(y, m, d)) return std::nullopt;
  return DailyDate{y, m, d};
}

std::string DailyDate::ToString() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

// Howard Hinnant's civil-days algorithms.
int64_t DailyDate::DayNumber() const {
  const int64_t y = month <= 2 ? year - 1 : year;
  const int64_t era = y / 400;
  const int64_t yoe = y - era * 400;
  const int64_t mp = (month + 9) % 12;
  const int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

DailyDate DailyDate::FromDayNumber(int64_t z) {
  z += 719468;
  const int64_t era = z / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
  return DailyDate{y, m, d};
}

DailyDate DailyDate::TodayUtc() {
  const auto now = std::chrono::system_clock::now();
  const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  int64_t days = seconds / 86400;
  if (seconds % 86400 < 0) --days;
  return FromDayNumber(days);
}

uint64_t DaySeed(const DailyDate& date) {
  const std::string text = "korvanta daily " + date.ToString();
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

}  // namespace Korvanta::Daily
