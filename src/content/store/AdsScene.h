#pragma once
// The ad service's object, as every scene that shows ads has it, and the "AdsTest" scene: the
// ad test panel with its five buttons.

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Korvanta::Content {

// An object "AdsManager" with the ad service; its app keys come from the deployment
// configuration ("ads.androidAppKey", "ads.iosAppKey"). It also answers the chest room's
// question whether a rewarded video is available. Every scene that shows ads makes one (the
// copy brought by a later scene load removes itself).
Engine::GameObject* CreateAdsManager(Engine::World& world);

void RegisterAdsTestScene(Engine::World& world);
inline constexpr const char* kAdsTestScene = "AdsTest";

}  // namespace Korvanta::Content
