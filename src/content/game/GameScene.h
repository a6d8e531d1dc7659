#pragma once
// The Game scene: the controller, the progress record, the store catalogue, the rig with the
// player and camera, the colour themes, the screens, the touch zone and the scenery. Rings are
// spawned by the controller as the plane flies.

#include "engine/World.h"

namespace Korvanta::Content {

inline constexpr const char* GameScene = "Game";
void BuildGameScene(Engine::World& world);
void RegisterGameScene(Engine::World& world);

}  // namespace Korvanta::Content
