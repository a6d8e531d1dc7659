#pragma once
// One card of the store: a plane's picture (owned or not), a lock badge for a plane given by a
// challenge, and the press area. A card is selected (owned and flown), focused (looked at but not
// owned) or neither; the store keeps at most one of each.

#include <string>

#include "core/RenderOptions.h"
#include "engine/World.h"
#include "screens/ScreenBase.h"

namespace Canvases {

class StoreItem : public Engine::Component {
 public:
  Korvanta::Event OnItemClick;
  Korvanta::Event OnItemSelected;
  Korvanta::Event OnItemFocused;
  Korvanta::Event OnItemDeselected;
  Korvanta::Event OnItemUnFocused;
  Korvanta::Event OnItemUnlocked;
  // Raised by Bought(), after the card shows itself bought: a purchase the layout can celebrate.
  Korvanta::Event OnBought;

  bool isSelected = false;
  bool isBought = false;
  bool isFocused = false;
  bool isAvailable = false;
  bool isUnlocked = false;

  // Scene values; they agree with the catalogue item named itemName.
  std::string itemName;
  Engine::Prefab item3D;
  int price = 0;
  bool watchAd = false;
  bool completeChallenge = false;
  std::string challengeText;

  Engine::GameObject* imageUnavailable = nullptr;
  Engine::GameObject* image = nullptr;
  Engine::GameObject* lockIcon = nullptr;
  Engine::Ui::Button* itemButton = nullptr;

  // Keys "isBought", "isAvailable", "isSelected", "isUnlocked".
  void Render(const Korvanta::RenderOptions& options);
  void Bought();
  void Deselect();
  void UnFocus();

  void Awake() override { EnsureCreated(); }
  void EnsureCreated();

 private:
  void Clicked();
  bool created_ = false;
};

}  // namespace Canvases
