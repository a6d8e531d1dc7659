// The board's small parts: days, rate limits, names.

#include <gtest/gtest.h>

#include "board/BoardServer.h"
#include "board/Days.h"
#include "board/RateLimiter.h"

namespace {

TEST(BoardDays, DatesAreReadAndWrittenInUtc) {
  struct Case {
    const char* date;
    std::optional<std::int64_t> day;
  };
  const Case cases[] = {
      {"1970-01-01", 0},  {"2000-02-29", 11016}, {"2027-03-10", 20887}, {"1969-12-31", -1},
      {"2027-02-29", {}}, {"2100-02-29", {}},    {"2027-13-01", {}},    {"2027-00-10", {}},
      {"2027-04-31", {}}, {"2027-3-10", {}},     {"2027/03/10", {}},    {"2027-03-1x", {}},
      {"", {}},           {"2027-03-10 ", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Board::DayNumber(c.date), c.day) << c.date;
    if (c.day) {
      EXPECT_EQ(Board::UtcDate(*c.day * 86400 + 86399), c.date) << "the last second of " << c.date;
    }
  }
}

TEST(BoardRateLimiter, ABurstThenTheRefillRate) {
  Board::RateLimiter limit({6, 2});  // one every 10 s, two at once
  const auto t0 = Board::RateLimiter::Clock::time_point{};
  EXPECT_EQ(limit.Take("ann", t0), 0);
  EXPECT_EQ(limit.Take("ann", t0), 0);
  EXPECT_EQ(limit.Take("ann", t0), 10);
  EXPECT_EQ(limit.Take("bob", t0), 0) << "each key has its own bucket";
  EXPECT_EQ(limit.Take("ann", t0 + std::chrono::seconds(4)), 6);
  EXPECT_EQ(limit.Take("ann", t0 + std::chrono::seconds(10)), 0);
  EXPECT_EQ(limit.Take("ann", t0 + std::chrono::seconds(10)), 10);
  Board::RateLimiter none({0, 1});
  for (int i = 0; i < 100; ++i) EXPECT_EQ(none.Take("ann", t0), 0);
}

}  // namespace
