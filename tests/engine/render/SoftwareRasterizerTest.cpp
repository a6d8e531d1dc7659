// The software renderer's thread pool is sized from the CPUs the process may use, before the
// driver starts it: counted in the running process, so a size set too late or ignored shows.

#include <gtest/gtest.h>
#include <sched.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>

#include "engine/glfw/OffscreenContext.h"
#include "engine/glfw/SoftwareRasterizer.h"
#include "engine/render/GlRenderer.h"

namespace Engine {
namespace {

// Threads of this process that llvmpipe named as its rasterisers.
int RasterizerThreadsNamed() {
  int n = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    n += name.rfind("llvmpipe-", 0) == 0 ? 1 : 0;
  }
  return n;
}

// A thread takes its name once it runs: given time to reach `expected` (a busy machine), then a
// moment more for any beyond it.
int RasterizerThreadsRunning(int expected) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (RasterizerThreadsNamed() < expected && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return RasterizerThreadsNamed();
}

// Keeps this thread (the one that makes the context) to the first `n` CPUs it may use now.
bool KeepToCpus(int n) {
  cpu_set_t now, kept;
  CPU_ZERO(&kept);
  if (sched_getaffinity(0, sizeof now, &now) != 0) return false;
  int taken = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE && taken < n; ++cpu)
    if (CPU_ISSET(cpu, &now)) {
      CPU_SET(cpu, &kept);
      ++taken;
    }
  return taken == n && sched_setaffinity(0, sizeof kept, &kept) == 0;
}

struct PoolCase {
  const char* name;
  int cpus;
  const char* userSetting;  // LP_NUM_THREADS before the context, or null
  int threads;
};
void PrintTo(const PoolCase& c, std::ostream* os) { *os << c.name; }

class SoftwareRasterizerTest : public ::testing::TestWithParam<PoolCase> {};

// Each case runs in a process of its own (one test per process), as the driver reads the
// variable once.
TEST_P(SoftwareRasterizerTest, PoolFollowsTheCpusTheProcessMayUse) {
  const PoolCase& c = GetParam();
  if (!KeepToCpus(c.cpus)) GTEST_SKIP() << "this machine lets the test use fewer than " << c.cpus << " CPUs";
  if (c.userSetting)
    setenv("LP_NUM_THREADS", c.userSetting, 1);
  else
    unsetenv("LP_NUM_THREADS");
  std::string error;
  auto context = OffscreenContext::Create(64, 64, 0, error);
  ASSERT_NE(context, nullptr) << error;
  if (Gfx::GlRenderer::Describe().find("llvmpipe") == std::string::npos)
    GTEST_SKIP() << "not Mesa's llvmpipe: " << Gfx::GlRenderer::Describe();
  EXPECT_EQ(RasterizerThreadsRunning(c.threads), c.threads);
}

INSTANTIATE_TEST_SUITE_P(Cases, SoftwareRasterizerTest,
                         ::testing::Values(PoolCase{"OneCpu", 1, nullptr, 2}, PoolCase{"TwoCpus", 2, nullptr, 4},
                                           // More than eight: the pool stops at 16.
                                           PoolCase{"NineCpus", 9, nullptr, 16},
                                           // What the user set is kept.
                                           PoolCase{"UserSetting", 2, "3", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Engine
