#pragma once
// The store: one card per plane, a 3D preview of the plane last clicked, and at most one of three
// action buttons (buy for gems, watch an advertisement, or a challenge caption). It keeps the
// cards' selection and focus consistent and asks for purchases through events.

#include <vector>

#include "core/RenderOptions.h"
#include "screens/ScreenBase.h"
#include "screens/StoreItem.h"
#include "screens/StoreItemEvent.h"

namespace Canvases {

class Store : public ScreenBase {
 public:
  std::vector<StoreItem*> storeItems;
  Engine::Ui::Button* closeButton = nullptr;
  Engine::GameObject* buyButton = nullptr;
  Engine::GameObject* watchAdButton = nullptr;
  Engine::GameObject* challengeButton = nullptr;
  Engine::GameObject* placeholder3D = nullptr;
  Engine::Weak<Engine::GameObject> curren3DtItem;

  Korvanta::Event OnCloseButtonClicked;
  StoreItemEvent OnItemBoughtRequest;
  StoreItemEvent OnItemWatchAdRequest;
  StoreItemEvent OnItemUnlocked;

  // Shows the store and renders card i with options[i]; maps beyond the last card are ignored,
  // and cards beyond the last map are left as they are.
  void Render(const std::vector<Korvanta::RenderOptions>& options);
  [[nodiscard]] const std::vector<StoreItem*>& GetItems() const { return storeItems; }
  void Show3dItem(StoreItem* item);

 protected:
  void Create() override;

 private:
  void BuyPressed();
  void WatchAdPressed();
  void ClosePressed() { OnCloseButtonClicked.Invoke(); }
  void CardClicked(StoreItem* card);
  void CardSelected(StoreItem* card);
  void CardFocused(StoreItem* card);
  [[nodiscard]] StoreItem* FirstFocused() const;
  void ShowCaption(StoreItem* card);
};

}  // namespace Canvases
