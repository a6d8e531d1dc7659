#pragma once
// The memory programs' one reading of the process: a field of /proc/self/status in kB
// ("VmRSS:" resident now, "VmHWM:" its peak); -1 where there is none (not Linux).

#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// Threads of this process that Mesa's software renderer named as its rasterisers (llvmpipe-N):
// how many the frames were drawn with; 0 on another driver.
inline int RasterizerThreads() {
  int n = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    n += name.rfind("llvmpipe-", 0) == 0 ? 1 : 0;
  }
  return n;
}

}  // namespace Bench
