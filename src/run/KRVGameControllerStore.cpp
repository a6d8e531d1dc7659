// The store flow: a starting plane that is always owned and flown, the state of every card,
// purchases and watch-ad grants, one plane in use at a time, and the chosen plane put into the
// scene when the store is closed.

#include <vector>

#include "engine/GameObject.h"
#include "progress/EconomyManager.h"
#include "progress/StoreManager.h"
#include "run/KRVGameController.h"
#include "screens/Canvas.h"
#include "screens/MainMenu.h"
#include "screens/Store.h"
#include "screens/StoreItem.h"
#include "screens/TopPanel.h"

namespace Korvanta {

namespace {
// This name is the catalogue key of the plane every session falls back on.
constexpr const char* kStartingPlane = "0";
// Tags of the two selection listeners on each card.
const char kPutInUse = 0;
// Only the addresses of these two constants are used: they differ although both hold 0, so one
// card's two listeners are registered under separate keys.
const char kClearBadge = 0;

// Joins the two StoreItem types by name: the card on screen and the catalogue entry holding its
// state. The result is null when either argument is null, so callers can test the entry alone.
StoreItem* ItemOf(StoreManager* catalogue, const Canvases::StoreItem* card) {
  return catalogue && card ? catalogue->GetByName(card->itemName) : nullptr;
}
}  // namespace

// Settles ownership and the plane in use first, then reads the result into planeObject and
// attaches the listeners. The starting plane is granted before the check for a store, so it is
// owned even when there is no store screen.
void KRVGameController::SetUpStore() {
  if (!storeManager) return;
  StoreItem* first = storeManager->GetByName(kStartingPlane);
  storeManager->ItemBought(first);
  if (!store) return;
  std::vector<StoreItem*> inUse;
  for (Canvases::StoreItem* card : store->GetItems())
    if (StoreItem* item = ItemOf(storeManager, card); item && item->isInUse) inUse.push_back(item);
  // With nothing in use, the starting plane is taken; inUse stays empty, so the loop below has
  // nothing to clear.
  if (inUse.empty()) storeManager->ItemInUse(first);
  // More than one plane in use (a session that played from the defaults merged into the file):
  // the one flown, the last, stays in use.
  for (size_t i = 0; i + 1 < inUse.size(); ++i) storeManager->ItemNotInUse(inUse[i]);

  for (Canvases::StoreItem* card : store->GetItems()) {
    StoreItem* item = ItemOf(storeManager, card);
    if (item && item->isInUse) planeObject = card->item3D;
    // The listeners hold the card weakly, so a call after the card is gone passes null, which both
    // handlers accept.
    Engine::Weak<Canvases::StoreItem> weak(card);
    card->OnItemSelected.AddListener(this, &kPutInUse, [this, weak] { PutInUse(weak.get()); });
    card->OnItemSelected.AddListener(this, &kClearBadge, [this, weak] { ClearBadge(weak.get()); });
  }
  store->OnItemWatchAdRequest.AddListener(this, &KRVGameController::GrantWatchAd);
  store->OnItemBoughtRequest.AddListener(this, &KRVGameController::Purchase);
  store->OnCloseButtonClicked.AddListener(this, &KRVGameController::FlyChosenPlane);
}

// Marks this card's plane and clears the mark on every other card, keeping one plane in use. The
// scene is untouched until FlyChosenPlane runs.
void KRVGameController::PutInUse(Canvases::StoreItem* card) {
  if (!card || !store || !storeManager) return;
  storeManager->ItemInUse(ItemOf(storeManager, card));
  for (Canvases::StoreItem* other : store->GetItems())
    if (other != card) storeManager->ItemNotInUse(ItemOf(storeManager, other));
}

void KRVGameController::ClearBadge(Canvases::StoreItem* card) {
  StoreItem* item = ItemOf(storeManager, card);
  if (item && item->isUnlocked) storeManager->ItemNotUnlocked(item);
}

void KRVGameController::Purchase(Canvases::StoreItem* card) {
  StoreItem* item = ItemOf(storeManager, card);
  if (!item || !economyManager) return;
  // A price equal to the balance is accepted: 50 gems buy a plane costing 50.
  if (item->price > economyManager->GetTotalGems()) return;
  economyManager->RemoveFromtotalGems(item->price);
  if (canvas && canvas->topPanel) canvas->topPanel->SetGems(economyManager->GetTotalGems());
  storeManager->ItemBought(item);
  card->Bought();
  // The options of all cards are rebuilt because the lower balance can change the others: with 100
  // gems and two planes at 60, buying one leaves 40 and makes the other unavailable.
  storeRenderOptions = BuildStoreRenderOptions();
  if (store) store->Render(storeRenderOptions);
}

// Grants the plane without touching the balance, and only if its catalogue entry has watchAd set.
void KRVGameController::GrantWatchAd(Canvases::StoreItem* card) {
  StoreItem* item = ItemOf(storeManager, card);
  if (!item || !item->watchAd) return;
  storeManager->ItemBought(item);
  card->Bought();
}

// The options are computed now, but drawing waits for the main menu to report that it has been
// deactivated.
void KRVGameController::OpenStore() {
  storeRenderOptions = BuildStoreRenderOptions();
  if (canvas && canvas->mainMenu) canvas->mainMenu->OnDeactivated.AddListener(this, &KRVGameController::RenderStore);
}

void KRVGameController::RenderStore() {
  // Removing the listener makes this a single render per opening; otherwise later menu closings
  // would draw the store again.
  if (canvas && canvas->mainMenu) canvas->mainMenu->OnDeactivated.RemoveListener(this, &KRVGameController::RenderStore);
  if (store) store->Render(storeRenderOptions);
}

// Takes the model from the card in use; if no card qualifies, the earlier planeObject is kept and
// flown again.
void KRVGameController::FlyChosenPlane() {
  if (store)
    for (Canvases::StoreItem* card : store->GetItems())
      if (StoreItem* item = ItemOf(storeManager, card); item && item->isInUse) planeObject = card->item3D;
  if (currentPlane) world().Destroy(currentPlane);
  // Assigned on both paths, so currentPlane becomes null rather than pointing at the destroyed
  // plane when either input is missing.
  currentPlane = planePrefab && planeObject ? world().Instantiate(planeObject, planePrefab) : nullptr;
}

// Gives one entry per card in card order, including cards with no catalogue entry. Without an
// economy manager the balance counts as 0.
std::vector<RenderOptions> KRVGameController::BuildStoreRenderOptions() const {
  std::vector<RenderOptions> all;
  if (!store) return all;
  int balance = economyManager ? economyManager->GetTotalGems() : 0;
  for (Canvases::StoreItem* card : store->GetItems()) {
    const StoreItem* item = ItemOf(storeManager, card);
    RenderOptions options;
    options.SetFlag("isBought", item && item->isBought);
    // A card with no catalogue entry counts as available, while its other flags are false.
    options.SetFlag("isAvailable", !(item && item->price > balance));
    options.SetFlag("isSelected", item && item->isInUse);
    options.SetFlag("isUnlocked", item && item->isUnlocked);
    all.push_back(std::move(options));
  }
  return all;
}

}  // namespace Korvanta
