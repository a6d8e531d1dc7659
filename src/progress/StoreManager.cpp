#include "progress/StoreManager.h"

#include "core/Settings.h"
#include "engine/World.h"

namespace Korvanta {

Engine::PerWorld<std::set<std::string, std::less<>>> StoreManager::boughtHere;

void StoreManager::Awake() { ReadStored(); }

void StoreManager::ReadStored() {
  for (auto& item : storeItems) {
    item.isBought = Engine::Settings::GetBool(world().settings(), item.BoughtKey());
    item.isInUse = Engine::Settings::GetBool(world().settings(), item.InUseKey());
    item.isUnlocked = Engine::Settings::GetBool(world().settings(), item.UnlockedKey());
  }
}

StoreItem* StoreManager::GetByName(std::string_view name) {
  for (auto& item : storeItems)
    if (item.name == name) return &item;
  return nullptr;
}

// A name missing from the catalogue is a fault of the scene data; the callers pass what
// GetByName gave, so a null item is skipped rather than crashing the run.
void StoreManager::ItemBought(StoreItem* item) {
  if (!item) return;
  item->isBought = true;
  boughtHere(world()).insert(item->name);
  Engine::Settings::SetBool(world().settings(), item->BoughtKey(), true);
  OnItemBought.Invoke(item);
}

void StoreManager::ItemInUse(StoreItem* item) {
  if (!item) return;
  item->isInUse = true;
  Engine::Settings::SetBool(world().settings(), item->InUseKey(), true);
  OnItemInUse.Invoke(item);
}

void StoreManager::ItemNotInUse(StoreItem* item) {
  if (!item) return;
  item->isInUse = false;
  Engine::Settings::SetBool(world().settings(), item->InUseKey(), false);
  OnItemNotInUse.Invoke(item);
}

void StoreManager::ItemUnlocked(StoreItem* item) {
  if (!item) return;
  item->isUnlocked = true;
  Engine::Settings::SetBool(world().settings(), item->UnlockedKey(), true);
  OnItemUnlocked.Invoke(item);
}

void StoreManager::ItemNotUnlocked(StoreItem* item) {
  if (!item) return;
  item->isUnlocked = false;
  Engine::Settings::SetBool(world().settings(), item->UnlockedKey(), false);
}

}  // namespace Korvanta
