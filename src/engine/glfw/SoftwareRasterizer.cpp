#include "engine/glfw/SoftwareRasterizer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#if defined(__linux__)
#include <sched.h>
#endif

namespace Engine {

int SoftwareRasterizerThreads(int cpus) { return cpus > 0 ? std::min(2 * cpus, 16) : 0; }

void SizeSoftwareRasterizer() {
  if (std::getenv("LP_NUM_THREADS")) return;  // the user's choice
  int cpus = 0;
#if defined(__linux__)
  // The mask, not the machine: under `taskset` or a container's CPU set the machine's count
  // would say nothing about the cores the threads share.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) cpus = CPU_COUNT(&set);
#endif
  if (const int threads = SoftwareRasterizerThreads(cpus); threads > 0)
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

}  // namespace Engine
