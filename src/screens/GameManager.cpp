#include "screens/GameManager.h"

#include <vector>

#include "core/RenderOptions.h"
#include "engine/GameObject.h"
#include "screens/Canvas.h"
#include "screens/CanvasPicks.h"
#include "screens/Game.h"
#include "screens/GameOver.h"
#include "screens/LevelComplete.h"
#include "screens/MainMenu.h"
#include "screens/Store.h"
#include "screens/TopPanel.h"

namespace Canvases {

using Korvanta::RenderOptions;

namespace {
// Only the address is used, as the key passed along with this when listening; the value is not
// read.
const char kDemoListener = 0;
}

void GameManager::Start() {
  if (canvasObject) canvas = canvasObject->GetComponent<Canvas>();
  // Inside this class the plain name Store means the method below, so the type needs its
  // namespace.
  if (storeObject) store = storeObject->GetComponent<Canvases::Store>();
  if (chestRoomObject) chestRoom = chestRoomObject->GetComponent<CanvasPicks>();
  // Each purchase request is granted at once, with no price check here.
  if (store) store->OnItemBoughtRequest.AddListener(this, &kDemoListener, [](StoreItem* item) { item->Bought(); });
  if (chestRoom) chestRoom->OnMorePicksRequested.AddListener(this, &kDemoListener, [this] { chestRoom->GivePicks(3); });
  // Hidden before the canvas check, so these two are hidden even when there is no canvas.
  SetShown(storeObject, false);
  SetShown(chestRoomObject, false);
  if (!canvas) return;
  SetShown(canvas->mainMenu, true);
  MainMenu();
  SetShown(canvas->topPanel, true);
  if (canvas->topPanel) canvas->topPanel->Render({{"Gems", "5"}, {"HighScore", "205"}});
}

void GameManager::MainMenu() {
  if (canvas && canvas->mainMenu) canvas->mainMenu->Render({{"level", "5"}, {"showNotification", "true"}});
}

void GameManager::StartGame() {
  if (canvas && canvas->game)
    canvas->game->Render({{"Score", "5"}, {"progressLevel", "20"}, {"progressNextLevel", "21"}});
}

void GameManager::GameOver() {
  if (canvas && canvas->gameOver) canvas->gameOver->Render({{"ReviveButtonTime", "5"}});
}

void GameManager::LevelComplete() {
  if (canvas && canvas->levelComplete)
    canvas->levelComplete->Render({{"CtaButtonTime", "5"},
                                   {"Score", "9000"},
                                   {"Gems", "2"},
                                   {"progressStart", "0.5"},
                                   {"progressEnd", "0.75"},
                                   {"progressLevel", "20"},
                                   {"progressNextLevel", "21"}});
}

void GameManager::ChestRoom() {
  // Nine prizes for the nine chests, with three picks to start. The list is a temporary, so it
  // goes to the rvalue overload, which lets the dealing take prizes out of it.
  if (chestRoom) chestRoom->Render(std::vector<int>{20, 20, 20, 20, 20, 20, 10, 10, 40}, 3, true);
}

void GameManager::Store() {
  if (!canvas) return;
  SetShown(canvas->mainMenu, false);
  if (canvas->topPanel) canvas->topPanel->Render({{"Gems", "5"}, {"HighScore", "205"}});
  if (!store) return;
  std::vector<RenderOptions> maps;
  // One map per item, ten in all: 1 bought and selected, 3 bought, 3 at a price of 100, 1 bought
  // and unlocked, 2 with watchAd.
  maps.push_back({{"isBought", "true"}, {"isSelected", "true"}});
  for (int i = 0; i < 3; ++i) maps.push_back({{"isBought", "true"}});
  for (int i = 0; i < 3; ++i) maps.push_back({{"isBought", "false"}, {"price", "100"}});
  maps.push_back({{"isBought", "true"}, {"isUnlocked", "true"}});
  for (int i = 0; i < 2; ++i) maps.push_back({{"isBought", "false"}, {"watchAd", "true"}});
  store->Render(maps);
}

}  // namespace Canvases
