// Memory of the whole game over a long flight: the Game scene booted as the window boots it,
// played by the autopilot (runs, crashes, screens, reloads), every frame drawn offscreen at
// 720 x 1280 by the desktop renderer (Mesa llvmpipe through EGL, no display). Prints the
// resident size at the start and at every minute of game time, and the peak, with the part of it
// that is the C heap's blocks in use (what the game and the driver allocated and still hold; the
// rest is code, the driver's own mappings and the heap's free pages).
//
//   taskset -c 0,1 build/native/bench/game_memory [--minutes M] [--size WxH]

#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ProcStatus.h"
#include "app/Autopilot.h"
#include "app/Boot.h"
#include "engine/World.h"
#include "engine/glfw/OffscreenContext.h"
#include "engine/render/FrameDrawer.h"
#include "engine/render/Gl.h"
#include "engine/ui/Screen.h"

namespace {

// The C heap's blocks in use, in KB (small blocks from every arena and the large ones mapped
// apart).
long HeapKb() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  float minutes = 30;
  int width = 720, height = 1280;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--minutes") && i + 1 < argc) {
      minutes = std::strtof(argv[++i], nullptr);
    } else if (!std::strcmp(argv[i], "--size") && i + 1 < argc &&
               std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2 && width >= 64 && height >= 64 &&
               width <= 4096 && height <= 4096) {
      ++i;
    } else {
      std::fprintf(stderr, "usage: %s [--minutes M] [--size WxH, each side 64 to 4096]\n", argv[0]);
      return 2;
    }
  }
  std::string error;
  auto context = Engine::OffscreenContext::Create(width, height, 0, error);
  if (!context) {
    std::fprintf(stderr, "game_memory: %s\n", error.c_str());
    return 1;
  }
  Engine::Gfx::FrameDrawer drawer;
  if (!drawer.Init()) {
    std::fprintf(stderr, "game_memory: %s\n", drawer.error().c_str());
    return 1;
  }
  Korvanta::App::Options options;
  options.settingsPath = ":memory:";
  options.seed = 7;
  auto game = Korvanta::App::Boot(options, std::pair{width, height});
  if (!game) {
    std::fprintf(stderr, "game_memory: the Game scene does not boot\n");
    return 1;
  }
  Engine::World& world = *game->world;
  Korvanta::App::Autopilot pilot(world, 0.95f, options.seed);
  auto frame = [&] {
    pilot.BeforeFrame();
    world.Step(1.0f / 60);
    context->Bind();
    drawer.Draw(world, width, height);
    glFinish();
  };
  frame();
  const long startKb = Bench::StatusKb("VmRSS:");
  std::printf("game_memory: %.0f min of game time, drawn at %dx%d\n  minute 0: %.1f MB (heap in use %.1f MB)\n",
              minutes, width, height, startKb / 1024.0, HeapKb() / 1024.0);
  std::fflush(stdout);
  const long frames = std::lround(minutes * 60 * 60);
  long firstMinuteKb = -1, lastKb = startKb;
  for (long f = 1; f <= frames; ++f) {
    frame();
    if (f % 3600 == 0) {
      lastKb = Bench::StatusKb("VmRSS:");
      if (firstMinuteKb < 0) firstMinuteKb = lastKb;
      std::printf("  minute %ld: %.1f MB (heap in use %.1f MB, scene loads %d)\n", f / 3600, lastKb / 1024.0,
                  HeapKb() / 1024.0, world.sceneLoads());
      std::fflush(stdout);
    }
  }
  const long peakKb = Bench::StatusKb("VmHWM:");
  std::printf("  start %.1f MB, after the first minute %.1f MB, at the end %.1f MB, peak %.1f MB\n", startKb / 1024.0,
              firstMinuteKb / 1024.0, lastKb / 1024.0, peakKb / 1024.0);
  return 0;
}
