#pragma once
// Days as the board names them: YYYY-MM-DD in UTC, so that everyone's day is the same tunnel.

#include <cstdint>
#include <optional>
#include <string>

namespace Board {

// The UTC date of a moment given in unix seconds.
std::string UtcDate(std::int64_t unixSeconds);
// Days since 1970-01-01 of a well-formed, existing date; nothing otherwise.
std::optional<std::int64_t> DayNumber(const std::string& date);

}  // namespace Board
