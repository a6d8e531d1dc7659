#pragma once
// One plane of the store's catalogue: its name (the key of its stored flags and of its store
// card), its price, how it is obtained, and the three flags kept in the stored settings.

#include <string>

#include "stored/StoredKeys.h"

namespace Korvanta {

class StoreItem {
 public:
  StoreItem() = default;  // sets nothing: the scene fills the data, the settings the flags
  StoreItem(std::string name, int price, bool watchAd, bool completeChallenge);

  std::string name;
  int price = 0;
  bool watchAd = false;
  bool completeChallenge = false;  // kept for the scene; the store card decides by its own copy
  bool isBought = false;
  bool isInUse = false;
  bool isUnlocked = false;

  // The stored flags, "<name>-isBought" and so on.
  [[nodiscard]] std::string BoughtKey() const { return StoredKeys::kPlaneBought.For(name); }
  [[nodiscard]] std::string InUseKey() const { return StoredKeys::kPlaneInUse.For(name); }
  [[nodiscard]] std::string UnlockedKey() const { return StoredKeys::kPlaneUnlocked.For(name); }
};

}  // namespace Korvanta
