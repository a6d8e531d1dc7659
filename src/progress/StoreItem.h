#pragma once
// One plane of the store's catalogue: its name (the key of its stored flags and of its store
// card), its price, how it is obtained, and the three flags kept in the stored settings.

#include <string>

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

  // The stored flags, "<name>-isBought" and so on; how each is merged: progress/StoredKeys.h.
  static constexpr const char* kBoughtSuffix = "-isBought";
  static constexpr const char* kInUseSuffix = "-isInUse";
  static constexpr const char* kUnlockedSuffix = "-isUnlocked";
  [[nodiscard]] std::string BoughtKey() const { return name + kBoughtSuffix; }
  [[nodiscard]] std::string InUseKey() const { return name + kInUseSuffix; }
  [[nodiscard]] std::string UnlockedKey() const { return name + kUnlockedSuffix; }
};

}  // namespace Korvanta
