#include "content/ui/ScreenLayouts.h"
#include "content/ui/Widgets.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "engine/ui/Screen.h"
#include "screens/GameManager.h"

namespace Korvanta::Content {

using Engine::GameObject;
using Engine::World;
using namespace Layout;

void BuildDemoScene(World& w) {
  ScreenObjects screens = BuildScreens(w, SampleStoreCards());

  auto* driverObject = w.CreateObject("Demo");
  auto* driver = driverObject->AddComponent<Canvases::GameManager>();
  driver->canvasObject = screens.canvas;
  driver->storeObject = screens.store;
  driver->chestRoomObject = screens.chestRoom;

  // A strip of buttons along the bottom edge, over every screen: one per screen of the driver.
  auto* buttons = Engine::Ui::CreateCanvas(w, "DemoButtons", CanvasOrder::Overlay - 1);
  struct Entry {
    const char* name;
    const char* caption;
    void (Canvases::GameManager::*operation)();
  } entries[] = {
      {"MainMenu", "Menu", &Canvases::GameManager::MainMenu},
      {"StartGame", "HUD", &Canvases::GameManager::StartGame},
      {"GameOver", "Over", &Canvases::GameManager::GameOver},
      {"LevelComplete", "Level", &Canvases::GameManager::LevelComplete},
      {"ChestRoom", "Chest", &Canvases::GameManager::ChestRoom},
      {"Store", "Store", &Canvases::GameManager::Store},
  };
  constexpr float kWidth = 58, kGap = 2;
  // The strip is 358 points wide, so the button centres run from -150 to 150 in steps of 60. The
  // counts 6 and 5 must follow the entries, or the strip is no longer centred.
  const float total = 6 * kWidth + 5 * kGap;
  float x = -total / 2 + kWidth / 2;
  for (const auto& e : entries) {
    auto* b = MakeButton(w, buttons, e.name, e.caption, 12, {0.15f, 0.18f, 0.32f, 0.9f});
    Bottom(b, 4, kWidth, 32, x);
    x += kWidth + kGap;
    // Copied out of the entry, because the local table is gone by the time a click arrives.
    auto op = e.operation;
    b->GetComponent<Engine::Ui::Button>()->onClick.AddListener(driver, [driver, op] { (driver->*op)(); });
  }
}

void RegisterUiScenes(World& world) { world.RegisterScene(DemoScene, BuildDemoScene); }

}  // namespace Korvanta::Content
