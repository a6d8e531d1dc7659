#include "app/Headless.h"

#include <cstdio>

#include "app/Boot.h"
#include "app/UiDump.h"
#include "engine/World.h"

namespace Korvanta::App {

int RunHeadless(const Options& options) {
  auto game = Boot(options);
  if (!game) return 2;
  auto& world = *game->world;
  if (options.dumpUi || !options.presses.empty() || !options.typing.empty()) return RunUiScript(world, options);
  int frames = options.frames >= 0 ? options.frames : 600;
  world.StepFrames(frames);
  std::printf("headless: scene \"%s\", %d frames, %.2f s of game time, %zu objects\n", world.activeSceneName().c_str(),
              frames, world.time().time, world.ObjectCount());
  return 0;
}

}  // namespace Korvanta::App
