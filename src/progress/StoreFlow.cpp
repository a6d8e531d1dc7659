#include "progress/StoreFlow.h"

#include "core/Settings.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "progress/EconomyManager.h"
#include "progress/StoreManager.h"
#include "screens/MainMenu.h"
#include "screens/Store.h"
#include "screens/StoreItem.h"
#include "screens/TopPanel.h"

namespace Korvanta {

namespace {
constexpr const char* kStartingPlane = "0";
// Tags of the two selection listeners on each card.
const char kPutInUse = 0;
const char kClearBadge = 0;

StoreItem* ItemOf(StoreManager* catalogue, const Canvases::StoreItem* card) {
  return catalogue && card ? catalogue->GetByName(card->itemName) : nullptr;
}
}  // namespace

void StoreFlow::SetUp(const Parts& parts) {
  parts_ = parts;
  FlyPlaneInUse();
  if (parts_.world && parts_.planeHolder && planeObject)
    currentPlane = parts_.world->Instantiate(planeObject, parts_.planeHolder);
}

void StoreFlow::FlyPlaneInUse() {
  StoreManager* catalogue = parts_.catalogue;
  Canvases::Store* store = parts_.store;
  if (!catalogue) return;
  StoreItem* first = catalogue->GetByName(kStartingPlane);
  catalogue->ItemBought(first);
  if (!store) return;
  std::vector<StoreItem*> inUse;
  for (Canvases::StoreItem* card : store->GetItems())
    if (StoreItem* item = ItemOf(catalogue, card); item && item->isInUse) inUse.push_back(item);
  if (inUse.empty()) catalogue->ItemInUse(first);
  // More than one plane in use (a session that played from the defaults merged into the file):
  // the one flown, the last, stays in use.
  for (size_t i = 0; i + 1 < inUse.size(); ++i) catalogue->ItemNotInUse(inUse[i]);

  for (Canvases::StoreItem* card : store->GetItems()) {
    StoreItem* item = ItemOf(catalogue, card);
    if (item && item->isInUse) planeObject = card->item3D;
    Engine::Weak<Canvases::StoreItem> weak(card);
    card->OnItemSelected.AddListener(this, &kPutInUse, [this, weak] { PutInUse(weak.get()); });
    card->OnItemSelected.AddListener(this, &kClearBadge, [this, weak] { ClearBadge(weak.get()); });
  }
  store->OnItemWatchAdRequest.AddListener(this, &StoreFlow::GrantWatchAd);
  store->OnItemBoughtRequest.AddListener(this, &StoreFlow::Purchase);
  store->OnCloseButtonClicked.AddListener(this, &StoreFlow::FlyChosenPlane);
}

void StoreFlow::PutInUse(Canvases::StoreItem* card) {
  if (!card || !parts_.store || !parts_.catalogue) return;
  parts_.catalogue->ItemInUse(ItemOf(parts_.catalogue, card));
  for (Canvases::StoreItem* other : parts_.store->GetItems())
    if (other != card) parts_.catalogue->ItemNotInUse(ItemOf(parts_.catalogue, other));
}

void StoreFlow::ClearBadge(Canvases::StoreItem* card) {
  StoreItem* item = ItemOf(parts_.catalogue, card);
  if (item && item->isUnlocked) parts_.catalogue->ItemNotUnlocked(item);
}

void StoreFlow::Purchase(Canvases::StoreItem* card) {
  StoreItem* item = ItemOf(parts_.catalogue, card);
  EconomyManager* economy = parts_.economy;
  if (!item || !economy) return;
  // Another copy of the game on the same save (a second tab or window) may have spent or earned
  // since this one read the balance, and the store may hold it already (taken in when the page was
  // shown again, with the store open): the price is weighed against what is stored now, so that a
  // plane is never bought with gems already spent elsewhere.
  if (parts_.world) parts_.world->settings().Reload();
  const int shown = economy->GetTotalGems();
  economy->ReadLasting();
  if (parts_.catalogue) parts_.catalogue->ReadStored();
  if (economy->GetTotalGems() != shown || item->isBought) {
    if (parts_.topPanel) parts_.topPanel->SetGems(economy->GetTotalGems());
    storeRenderOptions = BuildStoreRenderOptions();
    if (parts_.store) parts_.store->Render(storeRenderOptions);
    if (item->isBought) return;
  }
  if (item->price > economy->GetTotalGems()) return;
  {
    // The price, the plane and the plane now in use in one write: a game killed between two
    // writes would have spent the gems on nothing, and another copy could read one without the other.
    Engine::Settings::Together together(economy->world().settings());
    economy->RemoveFromtotalGems(item->price);
    if (parts_.topPanel) parts_.topPanel->SetGems(economy->GetTotalGems());
    parts_.catalogue->ItemBought(item);
    card->Bought();
  }
  storeRenderOptions = BuildStoreRenderOptions();
  if (parts_.store) parts_.store->Render(storeRenderOptions);
}

void StoreFlow::GrantWatchAd(Canvases::StoreItem* card) {
  StoreItem* item = ItemOf(parts_.catalogue, card);
  if (!item || !item->watchAd) return;
  // The plane and the plane now in use in one write, as a purchase stores them.
  Engine::Settings::Together together(parts_.catalogue->world().settings());
  parts_.catalogue->ItemBought(item);
  card->Bought();
}

void StoreFlow::Open() {
  storeRenderOptions = BuildStoreRenderOptions();
  if (parts_.mainMenu) parts_.mainMenu->OnDeactivated.AddListener(this, &StoreFlow::Render);
}

void StoreFlow::Render() {
  if (parts_.mainMenu) parts_.mainMenu->OnDeactivated.RemoveListener(this, &StoreFlow::Render);
  if (parts_.store) parts_.store->Render(storeRenderOptions);
}

void StoreFlow::FlyChosenPlane() {
  if (parts_.store)
    for (Canvases::StoreItem* card : parts_.store->GetItems())
      if (StoreItem* item = ItemOf(parts_.catalogue, card); item && item->isInUse) planeObject = card->item3D;
  if (!parts_.world) return;
  if (currentPlane) parts_.world->Destroy(currentPlane);
  currentPlane =
      parts_.planeHolder && planeObject ? parts_.world->Instantiate(planeObject, parts_.planeHolder) : nullptr;
}

std::vector<RenderOptions> StoreFlow::BuildStoreRenderOptions() const {
  std::vector<RenderOptions> all;
  if (!parts_.store) return all;
  int balance = parts_.economy ? parts_.economy->GetTotalGems() : 0;
  for (Canvases::StoreItem* card : parts_.store->GetItems()) {
    const StoreItem* item = ItemOf(parts_.catalogue, card);
    RenderOptions options;
    options.SetFlag("isBought", item && item->isBought);
    options.SetFlag("isAvailable", !(item && item->price > balance));
    options.SetFlag("isSelected", item && item->isInUse);
    options.SetFlag("isUnlocked", item && item->isUnlocked);
    all.push_back(std::move(options));
  }
  return all;
}

}  // namespace Korvanta
