#include "content/Scenes.h"

#include "content/ui/Icons.h"
#include "engine/World.h"

namespace Korvanta::Content {

// Each scene part declares its registration here and calls it below, one line each.
void RegisterAdsTestScene(Engine::World& world);
void RegisterStageSelectScene(Engine::World& world);
void RegisterUiScenes(Engine::World& world);
void RegisterGameScene(Engine::World& world);

void RegisterScenes(Engine::World& world) {
  RegisterIcons();
  RegisterAdsTestScene(world);
  RegisterStageSelectScene(world);
  RegisterUiScenes(world);
  RegisterGameScene(world);
}

}  // namespace Korvanta::Content
