#pragma once
// The layouts of every screen: the object trees with the child names the screens look for, the
// look of each part, and the transitions that belong to the scene rather than to code (the menu
// closing for the store and for a run, the store going back to the menu, the result screens and
// the chest room closing on their last press, the open look of a chest, the states of a store
// card). Scene builders call these; each one runs inside the scene's build scope.

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/World.h"

namespace Korvanta::Content {

// Drawing order of the canvases, bottom to top.
namespace CanvasOrder {
inline constexpr int TouchZone = -10;  // the drag area of a run, under every screen
inline constexpr int Main = 0;         // the container's five screens
inline constexpr int Store = 10;
inline constexpr int ChestRoom = 20;
inline constexpr int Overlay = 100;  // advertisements, banners
}  // namespace CanvasOrder

// What a store card shows and carries; the catalogue supplies it.
struct StoreCardData {
  std::string itemName;   // catalogue name of the plane
  std::string label;      // shown on the card; the item name when empty
  Engine::Prefab item3D;  // the plane, for the preview and the flight
  int price = 0;
  bool watchAd = false;
  bool completeChallenge = false;
  std::string challengeText;
  Engine::Color color{0.8f, 0.8f, 0.9f, 1};  // tint of the card's picture
};

// The top panel's caption of its gems during a run (they are the run's, not the balance).
inline constexpr const char* kRunGemsCaption = "THIS RUN";
inline constexpr const char* kBalanceCaption = "GEMS";

// Closing delays of the scene's bindings, in seconds.
namespace Timing {
inline constexpr float MenuClose = 0;          // the store or a run follows in the next frame
inline constexpr float ResultClose = 0.25f;    // after a plain continue / no thanks
inline constexpr float AfterGemsClose = 0.6f;  // after the gems have been counted over
inline constexpr float LevelUpShown = 0.9f;    // a level won on the last press, before the chest room
inline constexpr float ChestRoomClose = 0.25f;
inline constexpr float StoreClose = 0;
inline constexpr float GemsBoostSpeed = 0.05f;
}  // namespace Timing

// The main canvas "Canvas": the container with MainMenu, Game (the HUD), GameOver, LevelComplete
// and TopPanel, an animation controller for "GameStart", "GameOver" and "ScorePop", and the
// near-miss flash "NearMiss" (tagged "CanvasNearMiss", with an animation controller for
// "NearMiss"; put out when the HUD closes). Also makes the scene's event system if it has none.
Engine::GameObject* BuildCanvas(Engine::World& world);
// The store "Store" on a canvas of its own, one card per entry ("Items/Item1", ...).
Engine::GameObject* BuildStoreScreen(Engine::World& world, const std::vector<StoreCardData>& cards);
// The chest room "ChestRoom" on a canvas of its own, with nine picks ("Panel/Picks/Pick1", ...).
Engine::GameObject* BuildChestRoom(Engine::World& world);
// The store's close button closes the store, and the main menu shows again once it has closed.
void BindStoreToMenu(Engine::GameObject* canvasRoot, Engine::GameObject* storeRoot);

struct ScreenObjects {
  Engine::GameObject* canvas = nullptr;
  Engine::GameObject* store = nullptr;
  Engine::GameObject* chestRoom = nullptr;
};
// All three, bound together.
ScreenObjects BuildScreens(Engine::World& world, const std::vector<StoreCardData>& cards);

// Ten sample planes for the demo and tests.
std::vector<StoreCardData> SampleStoreCards();

// The screen demo: the three screen objects, the demo driver and a button per screen.
void BuildDemoScene(Engine::World& world);
void RegisterUiScenes(Engine::World& world);
inline constexpr const char* DemoScene = "Demo";

}  // namespace Korvanta::Content
