#pragma once
// The memory programs' one reading of the process: a field of /proc/self/status in kB
// ("VmRSS:" resident now, "VmHWM:" its peak); -1 where there is none (not Linux).

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace Bench {

inline long StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0) return std::strtol(line.c_str() + n + 1, nullptr, 10);
  return -1;
}

}  // namespace Bench
