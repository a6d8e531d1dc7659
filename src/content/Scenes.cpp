#include "content/Scenes.h"

#include "content/game/GameScene.h"
#include "content/scenery/StageSelectScene.h"
#include "content/store/AdsScene.h"
#include "content/ui/Icons.h"
#include "content/ui/ScreenLayouts.h"
#include "engine/World.h"

namespace Korvanta::Content {

// Each scene part registers its scenes here, one line each.
void RegisterScenes(Engine::World& world) {
  RegisterIcons();
  RegisterAdsTestScene(world);
  RegisterStageSelectScene(world);
  RegisterUiScenes(world);
  RegisterGameScene(world);
}

}  // namespace Korvanta::Content
