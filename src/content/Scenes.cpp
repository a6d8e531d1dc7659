#include "content/Scenes.h"

#include "platform/World.h"

namespace Korvanta::Content {

// Each scene part declares its registration here and calls it below, one line each.

void RegisterScenes(Engine::World& world) {
  (void)world;
}

}  // namespace Korvanta::Content
