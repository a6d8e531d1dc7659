/*
 * Holds a card's flags and reports their changes as events, which the store answers by adjusting
 * the other cards and its buttons. Rendering and pressing both raise the click event before the
 * selection event, because the store's click handler hides the buttons that selection may show.
 */
#include "screens/StoreItem.h"

namespace Canvases {

using Korvanta::RenderOptions;

void StoreItem::EnsureCreated() {
  if (created_) return;
  created_ = true;
  auto* go = gameObject();
  if (auto* b = go->Find("Button")) itemButton = b->GetComponent<Engine::Ui::Button>();
  lockIcon = go->Find("LockIcon");
  imageUnavailable = go->Find("ImageUnavailable");
  image = go->Find("Image");
  SetShown(lockIcon, false);
  OnPress(itemButton, this, &StoreItem::Clicked);
}

void StoreItem::Render(const RenderOptions& options) {
  EnsureCreated();
  // A missing key leaves its flag as it was, so a partial map updates only what it names; the
  // pictures below follow isBought in either case.
  if (auto* v = options.Find("isBought")) isBought = RenderOptions::ParseFlag(*v);
  if (auto* v = options.Find("isAvailable")) isAvailable = RenderOptions::ParseFlag(*v);
  if (auto* v = options.Find("isSelected")) {
    isSelected = RenderOptions::ParseFlag(*v);
    if (isSelected) {
      OnItemClick.Invoke();
      OnItemSelected.Invoke();
    }
  }
  if (auto* v = options.Find("isUnlocked")) {
    isUnlocked = RenderOptions::ParseFlag(*v);
    SetShown(lockIcon, isUnlocked);
  }
  SetShown(imageUnavailable, !isBought);
  SetShown(image, isBought);
}

void StoreItem::Bought() {
  isBought = true;
  OnItemSelected.Invoke();
  SetShown(image, true);
  // Cleared here because the store's selection handler unfocuses only other cards; OnItemUnFocused
  // is not raised for this.
  isFocused = false;
  isSelected = true;
  OnBought.Invoke();
}

void StoreItem::Deselect() {
  isSelected = false;
  OnItemDeselected.Invoke();
}

void StoreItem::UnFocus() {
  isFocused = false;
  OnItemUnFocused.Invoke();
}

void StoreItem::Clicked() {
  OnItemClick.Invoke();
  if (isBought) {
    OnItemSelected.Invoke();
    if (isUnlocked) OnItemUnlocked.Invoke();
    isSelected = true;
  } else {
    // Set before the event, so listeners already find this card focused.
    isFocused = true;
    OnItemFocused.Invoke();
  }
}

}  // namespace Canvases
