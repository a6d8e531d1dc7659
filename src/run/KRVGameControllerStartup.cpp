// Start-up of every scene load: the screens, the menus, the store flow and the plane in use, the
// distance the level needs, the banner and interstitial pacing, the stored sound setting and the
// analytics start-up.

#include <algorithm>
#include <cmath>

#include "ads/AdsManager.h"
#include "core/Settings.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/services/Services.h"
#include "progress/EconomyManager.h"
#include "progress/StoreManager.h"
#include "run/KRVGameController.h"
#include "run/daily/DailyBest.h"
#include "screens/Canvas.h"
#include "screens/CanvasPicks.h"
#include "screens/MainMenu.h"
#include "screens/Store.h"
#include "screens/TopPanel.h"
#include "stored/StoredKeys.h"

namespace Korvanta {

namespace {
constexpr float kBannerDelay = 10;
constexpr float kMaxMilesPerLevel = 200;
}  // namespace

void KRVGameController::ReadInterstitialCounter() {
  auto& random = world().random();
  const char* key = StoredKeys::kInterstitialCounter.name;
  interstitialCounter = world().settings().HasKey(key) ? world().settings().GetInt(key, 0) : random.Range(2, 3);
  // 0 follows a shown interstitial; a negative value can only come from a damaged save, and would
  // never count down to 0 again, nor would a huge one in any player's lifetime.
  if (interstitialCounter <= 0 || interstitialCounter > 3) interstitialCounter = random.Range(2, 3);
}

void KRVGameController::StartUp() {
  if (gameOverCanvas) gameOverCanvas->SetActive(false);
  isPaused(world()) = true;
  if (canvasObject) canvas = canvasObject->GetComponent<Canvases::Canvas>();
  if (storeObject) {
    store = storeObject->GetComponent<Canvases::Store>();
    storeObject->SetActive(false);
  }
  if (chestRoomObject) {
    chestRoom = chestRoomObject->GetComponent<Canvases::CanvasPicks>();
    chestRoomObject->SetActive(false);
  }
  Canvases::MainMenu* menu = canvas ? canvas->mainMenu : nullptr;
  if (menu) {
    menu->OnStartClicked.AddListener(this, &KRVGameController::OnStart);
    menu->OnStoreClicked.AddListener(this, &KRVGameController::OpenStore);
    menu->OnDailyClicked.AddListener(&dailyTry, &Daily::DailyTryFlow::Toggle);
  }
  boardFlow.SetUp({.world = &world(), .mainMenu = menu, .daily = daily.get()});
  boardFlow.OnGhostChanged.AddListener(this, &KRVGameController::ShowMainMenu);
  ShowMainMenu();
  ShowTopPanel();
  SetUpStore();  // and the plane in use put into the scene
  currentGap = sectionGap;

  const Engine::ServiceConfig& config = Engine::Services::Config(world());
  level5Event = AttributionEvent{config.GetString("attribution.level5Token")};
  level15Event = AttributionEvent{config.GetString("attribution.level15Token")};

  int level = economyManager ? economyManager->GetLevel() : 1;
  _milesPerLevel = std::min(milesPerLevel * std::pow(2.0f, static_cast<float>(level - 1)), kMaxMilesPerLevel);

  StartRoutine(LoadBanner());
  if (daily)
    Daily::DropOldDays(world().settings(), Daily::DailyDate::TodayUtc());
  else
    ShowInterstitial();  // none between daily tries

  if (menu) {
    menu->AudioOff.AddListener(this, &KRVGameController::OnAudioOff);
    menu->AudioOn.AddListener(this, &KRVGameController::OnAudioOn);
  }
  // A flag: only 1 is on. Any other stored number (5, -1) would otherwise set the overall volume
  // to it while the menu shows the sound as off.
  const bool audioOn = StoredKeys::IsOn(world().settings(), StoredKeys::kVolume);
  world().audio().SetVolume(audioOn ? 1.0f : 0.0f);
  // The menu answers with AudioOn or AudioOff, which stores the value back: a first launch
  // stores 0.
  if (menu) menu->SetAudio(audioOn);

  Engine::Services::Analytics(world()).Initialize();
}

void KRVGameController::ShowMainMenu() {
  if (!canvas || !canvas->mainMenu) return;
  bool showNotification = false;
  if (store && storeManager)
    for (Canvases::StoreItem* card : store->GetItems())
      if (StoreItem* item = storeManager->GetByName(card->itemName); item && item->isUnlocked) showNotification = true;
  canvas->mainMenu->gameObject()->SetActive(true);
  RenderOptions options;
  options.Set("level", economyManager ? economyManager->GetLevel() : 1);
  options.SetFlag("showNotification", showNotification);
  dailyTry.FillDaysScreen(options);
  boardFlow.FillDaysScreen(options);
  canvas->mainMenu->Render(options);
}

void KRVGameController::ShowStoredChanges() {
  if (!canvas || !canvas->mainMenu || !canvas->mainMenu->gameObject()->activeInHierarchy()) return;
  if (economyManager) economyManager->ReadLasting();
  if (storeManager) storeManager->ReadStored();
  ShowMainMenu();
  ShowTopPanel();
}

void KRVGameController::ShowTopPanel() {
  if (!canvas || !canvas->topPanel || !economyManager) return;
  canvas->topPanel->gameObject()->SetActive(true);
  RenderOptions options;
  options.Set("Gems", economyManager->GetTotalGems());
  options.Set("HighScore", economyManager->GetHighScore());
  canvas->topPanel->Render(options);
}

void KRVGameController::ShowInterstitial() {
  interstitialCounter -= 1;
  if (interstitialCounter == 0) {
    AdsManager* ads = AdsManager::adsManager(world()).get();
    if (ads && ads->IsInterstitialVideoAvailable())
      ads->ShowInterstitialVideo();
    else
      interstitialCounter = 1;  // try again at the next scene load
  }
  world().settings().SetInt(StoredKeys::kInterstitialCounter.name, interstitialCounter);
}

void KRVGameController::SetUpStore() {
  storeFlow.SetUp({.world = &world(),
                   .catalogue = storeManager,
                   .economy = economyManager,
                   .store = store,
                   .topPanel = canvas ? canvas->topPanel : nullptr,
                   .mainMenu = canvas ? canvas->mainMenu : nullptr,
                   .planeHolder = planePrefab});
}

void KRVGameController::OpenStore() { storeFlow.Open(); }

void KRVGameController::RenderStore() { storeFlow.Render(); }

Routine KRVGameController::LoadBanner() {
  co_await Engine::WaitForSeconds{kBannerDelay};
  if (AdsManager* ads = AdsManager::adsManager(world()).get()) {
    ads->LoadBanner();
    if (!ads->IsInterstitialVideoAvailable()) ads->LoadInterstitial();
  }
}

void KRVGameController::OnAudioOn() {
  world().settings().SetInt(StoredKeys::kVolume.name, 1);
  world().audio().SetVolume(1);
}

void KRVGameController::OnAudioOff() {
  world().settings().SetInt(StoredKeys::kVolume.name, 0);
  world().audio().SetVolume(0);
}

}  // namespace Korvanta
