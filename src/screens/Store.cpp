#include "screens/Store.h"

#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Canvases {

using Korvanta::RenderOptions;

namespace {
const char kCardListener = 0;  // tag of the store's own listeners on its cards

Engine::Ui::Text* CaptionOf(Engine::GameObject* button) {
  auto* t = button ? button->Find("Text") : nullptr;
  return t ? t->GetComponent<Engine::Ui::Text>() : nullptr;
}
}  // namespace

void Store::Create() {
  placeholder3D = Part("3DItem/ItemPrefab");
  storeItems.clear();
  if (auto* items = Part("Items")) items->GetComponentsInChildren<StoreItem>(storeItems);
  buyButton = Part("Buttons/BuyButton");
  watchAdButton = Part("Buttons/AdButton");
  challengeButton = Part("Buttons/ChallengeButton");
  closeButton = ButtonAt("CloseButton");
  // Nothing is offered until a card is selected or focused.
  SetShown(buyButton, false);
  SetShown(watchAdButton, false);
  SetShown(challengeButton, false);
  if (buyButton) OnPress(buyButton->GetComponent<Engine::Ui::Button>(), this, &Store::BuyPressed);
  if (watchAdButton) OnPress(watchAdButton->GetComponent<Engine::Ui::Button>(), this, &Store::WatchAdPressed);
  OnPress(closeButton, this, &Store::ClosePressed);
  for (StoreItem* card : storeItems) {
    // The cards' events carry no argument, so each listener captures the card it belongs to.
    card->OnItemClick.AddListener(this, &kCardListener, [this, card] { CardClicked(card); });
    card->OnItemSelected.AddListener(this, &kCardListener, [this, card] { CardSelected(card); });
    card->OnItemFocused.AddListener(this, &kCardListener, [this, card] { CardFocused(card); });
    card->OnItemUnlocked.AddListener(this, &kCardListener, [this, card] { OnItemUnlocked.Invoke(card); });
  }
}

void Store::Render(const std::vector<RenderOptions>& options) {
  Show();
  for (size_t i = 0; i < storeItems.size() && i < options.size(); ++i) storeItems[i]->Render(options[i]);
}

void Store::Show3dItem(StoreItem* item) {
  if (auto* old = curren3DtItem.get()) world().Destroy(old);
  // Cleared before the early return, so a null card or one without a prefab leaves the preview
  // empty, not showing the former plane.
  curren3DtItem = Engine::Weak<Engine::GameObject>();
  if (!item || !item->item3D) return;
  curren3DtItem = world().Instantiate(item->item3D, placeholder3D);
}

StoreItem* Store::FirstFocused() const {
  for (auto* card : storeItems)
    if (card->isFocused) return card;
  return nullptr;
}

void Store::BuyPressed() {
  // The request is raised only for a focused card, but the button is hidden either way, so a
  // second press needs a new focus first.
  if (auto* card = FirstFocused()) OnItemBoughtRequest.Invoke(card);
  SetShown(buyButton, false);
}

void Store::WatchAdPressed() {
  if (auto* card = FirstFocused()) OnItemWatchAdRequest.Invoke(card);
  SetShown(watchAdButton, false);
}

void Store::CardClicked(StoreItem* card) {
  Show3dItem(card);
  SetShown(buyButton, false);
  SetShown(challengeButton, false);
  SetShown(watchAdButton, false);
}

void Store::CardSelected(StoreItem* card) {
  // The card that raised the event is skipped, as it manages its own flags. Stopping at the first
  // match relies on at most one other card being selected, and the focus loop below relies on the
  // same for focus.
  for (auto* other : storeItems)
    if (other != card && other->isSelected) {
      other->Deselect();
      break;
    }
  for (auto* other : storeItems)
    if (other != card && other->isFocused) {
      other->UnFocus();
      break;
    }
  // An owned card has nothing to buy, so only the challenge caption can appear here.
  if (card->isUnlocked) ShowCaption(card);
}

// Only another card's focus is taken away; the selected card stays selected while the player looks
// at one not owned.
void Store::CardFocused(StoreItem* card) {
  for (auto* other : storeItems)
    if (other != card && other->isFocused) {
      other->UnFocus();
      break;
    }
  // The order decides between the offers: a card with both watchAd and completeChallenge set gets
  // the advertisement button, and the price is shown only when neither is set.
  if (card->watchAd) {
    SetShown(watchAdButton, true);
  } else if (card->completeChallenge) {
    ShowCaption(card);
  } else if (buyButton) {
    SetText(CaptionOf(buyButton), RenderOptions::FormatInt(card->price));
    auto* group = buyButton->GetComponent<Engine::Ui::CanvasGroup>();
    // The layout may lack the group, so it is added on first need and found again on later
    // focuses.
    if (!group) group = buyButton->AddComponent<Engine::Ui::CanvasGroup>();
    // An unavailable card still shows its price, but faded to 0.75 and not interactable.
    group->alpha = card->isAvailable ? 1.0f : 0.75f;
    group->interactable = card->isAvailable;
    SetShown(buyButton, true);
  }
}

void Store::ShowCaption(StoreItem* card) {
  SetText(CaptionOf(challengeButton), card->challengeText);
  SetShown(challengeButton, true);
}

}  // namespace Canvases
