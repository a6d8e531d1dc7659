#pragma once
// Every scene of the game, registered by name on a world: "Game" (the default), "Demo",
// "StageSelect", "AdsTest"; with them the icons the scenes' layouts name (content/ui/Icons.h).

namespace Engine {
class World;
}

namespace Korvanta::Content {
void RegisterScenes(Engine::World& world);
inline constexpr const char* DefaultScene = "Game";
}  // namespace Korvanta::Content
