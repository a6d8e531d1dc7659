// Memory of the whole game over a long flight: the Game scene booted as the window boots it,
// played by the autopilot (runs, crashes, screens, reloads), every frame drawn offscreen at
// 720 x 1280 by the desktop renderer (Mesa llvmpipe through EGL, no display). Prints the
// resident size at the start and at every minute of game time, and the peak.
//
//   taskset -c 0,1 build/native/bench/game_memory [--minutes M]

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

int main(int argc, char** argv) {
  float minutes = 30;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--minutes") && i + 1 < argc) {
      minutes = std::strtof(argv[++i], nullptr);
    } else {
      std::fprintf(stderr, "usage: %s [--minutes M]\n", argv[0]);
      return 2;
    }
  }
  constexpr int kWidth = 720, kHeight = 1280;
  std::string error;
  auto context = Engine::OffscreenContext::Create(kWidth, kHeight, 0, error);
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
  auto game = Korvanta::App::Boot(options, std::pair{kWidth, kHeight});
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
    drawer.Draw(world, kWidth, kHeight);
    glFinish();
  };
  frame();
  const long startKb = Bench::StatusKb("VmRSS:");
  std::printf("game_memory: %.0f min of game time, drawn at %dx%d\n  minute 0: %.1f MB\n", minutes, kWidth, kHeight,
              startKb / 1024.0);
  std::fflush(stdout);
  const long frames = std::lround(minutes * 60 * 60);
  long firstMinuteKb = -1, lastKb = startKb;
  for (long f = 1; f <= frames; ++f) {
    frame();
    if (f % 3600 == 0) {
      lastKb = Bench::StatusKb("VmRSS:");
      if (firstMinuteKb < 0) firstMinuteKb = lastKb;
      std::printf("  minute %ld: %.1f MB (scene loads %d)\n", f / 3600, lastKb / 1024.0, world.sceneLoads());
      std::fflush(stdout);
    }
  }
  const long peakKb = Bench::StatusKb("VmHWM:");
  std::printf("  start %.1f MB, after the first minute %.1f MB, at the end %.1f MB, peak %.1f MB\n", startKb / 1024.0,
              firstMinuteKb / 1024.0, lastKb / 1024.0, peakKb / 1024.0);
  return 0;
}
