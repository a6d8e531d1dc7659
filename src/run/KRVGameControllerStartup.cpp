// Start-up of every scene load: the screens, the menus, the plane in use, the level's distance.
// TO BE COMPLETED with the ad pacing, the stored sound setting, the store's notification badge,
// attribution events and analytics start-up; until then the menu starts a run and nothing else.

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "progress/EconomyManager.h"
#include "run/KRVGameController.h"
#include "screens/Canvas.h"
#include "screens/MainMenu.h"
#include "screens/TopPanel.h"

namespace Korvanta {

void KRVGameController::ReadInterstitialCounter() {}

void KRVGameController::StartUp() {
  if (gameOverCanvas) gameOverCanvas->SetActive(false);
  isPaused = true;
  if (canvasObject) canvas = canvasObject->GetComponent<Canvases::Canvas>();
  if (storeObject) storeObject->SetActive(false);
  if (chestRoomObject) chestRoomObject->SetActive(false);
  if (canvas && canvas->mainMenu) canvas->mainMenu->OnStartClicked.AddListener(this, &KRVGameController::OnStart);
  ShowMainMenu();
  ShowTopPanel();
  SetUpStore();
  if (planePrefab && planeObject) currentPlane = world().Instantiate(planeObject, planePrefab);
  currentGap = sectionGap;
  int level = economyManager ? economyManager->GetLevel() : 1;
  _milesPerLevel = std::min(milesPerLevel * std::pow(2.0f, static_cast<float>(level - 1)), 200.0f);
}

void KRVGameController::ShowMainMenu() {
  if (!canvas || !canvas->mainMenu) return;
  RenderOptions options;
  options.Set("level", economyManager ? economyManager->GetLevel() : 1);
  options.SetFlag("showNotification", false);
  canvas->mainMenu->Render(options);
}

void KRVGameController::ShowTopPanel() {
  if (!canvas || !canvas->topPanel || !economyManager) return;
  RenderOptions options;
  options.Set("Gems", economyManager->GetTotalGems());
  options.Set("HighScore", economyManager->GetHighScore());
  canvas->topPanel->Render(options);
}

void KRVGameController::ShowInterstitial() {}

Routine KRVGameController::LoadBanner() { co_return; }

void KRVGameController::OnAudioOn() {}
void KRVGameController::OnAudioOff() {}

}  // namespace Korvanta
