#pragma once
// The store's catalogue: one item per plane, filled in the scene. On creation every item reads
// its bought, in-use and unlocked flags back from the stored settings; each operation below
// writes its flag at once (even when it already has that value) and raises its event.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/PerWorld.h"
#include "progress/StoreItem.h"
#include "progress/StoreItemEvent.h"

namespace Korvanta {

class StoreManager : public Engine::Component {
 public:
  // The planes this process bought or was given, over every scene (another copy of the game on
  // the same save buys its own): what the autopilot's report lists.
  static Engine::PerWorld<std::set<std::string, std::less<>>> boughtHere;
  // Filled before the component is created and not resized afterwards: the events and the
  // callers hold pointers into it.
  std::vector<StoreItem> storeItems;

  StoreItemEvent OnItemBought;
  StoreItemEvent OnItemInUse;
  StoreItemEvent OnItemNotInUse;
  StoreItemEvent OnItemUnlocked;

  void Awake() override;
  // Reads every plane's flags again from the stored settings.
  void ReadStored();

  // The first item with exactly this name, or null.
  [[nodiscard]] StoreItem* GetByName(std::string_view name);
  void ItemBought(StoreItem* item);
  void ItemInUse(StoreItem* item);
  void ItemNotInUse(StoreItem* item);
  void ItemUnlocked(StoreItem* item);
  void ItemNotUnlocked(StoreItem* item);  // raises nothing
};

}  // namespace Korvanta
