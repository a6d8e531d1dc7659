#pragma once
// Sums over stored values. A save can hold any 32-bit value (edited by hand, or grown over years
// of play), so a sum over one stops at the limit instead of wrapping into a negative number.

#include <cstdint>
#include <limits>

namespace Engine {

inline int SaturatingAdd(int a, int b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace Engine
