#include "content/ui/Bindings.h"
#include "content/ui/MainActions.h"
#include "content/ui/ScreenLayouts.h"
#include "content/ui/Widgets.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Element.h"
#include "engine/ui/Image.h"
#include "screens/Canvas.h"
#include "screens/MainMenu.h"
#include "screens/Store.h"

namespace Korvanta::Content {

using Engine::GameObject;
using Engine::World;
using Engine::Ui::TextAlign;
using namespace Layout;

namespace {

constexpr int kColumns = 5;
constexpr float kCardWidth = 60, kCardHeight = 72, kGapX = 7, kGapY = 8;

void SetFrame(const Engine::Weak<Engine::Ui::Image>& frame, Engine::Color c) {
  if (auto* f = frame.get()) f->color = c;
}

GameObject* BuildCard(World& w, GameObject* items, int index, const StoreCardData& data) {
  auto* card = Group(w, items, "Item" + std::to_string(index + 1));
  int col = index % kColumns, row = index / kColumns;
  TopLeft(card, static_cast<float>(col) * (kCardWidth + kGapX), static_cast<float>(row) * (kCardHeight + kGapY),
          kCardWidth, kCardHeight);
  auto* frame = Panel(w, card, "Frame", Palette::CardNormal, "rounded");
  FillParent(frame);
  Top(Panel(w, card, "ImageUnavailable", {0.06f, 0.07f, 0.14f, 1}, "plane"), 6, 48, 40);
  Top(Panel(w, card, "Image", data.color, "plane"), 6, 48, 40);
  TopRight(Panel(w, card, "LockIcon", Palette::Gold, "lock"), 2, 2, 16, 16);
  auto* button = Panel(w, card, "Button", Palette::Clear, "", true);
  button->AddComponent<Engine::Ui::Button>();
  FillParent(button);
  Bottom(Label(w, button, "Label", data.label.empty() ? data.itemName : data.label, 12, Palette::Text), 4, 56, 16);

  auto* item = card->AddComponent<Canvases::StoreItem>();
  item->itemName = data.itemName;
  item->item3D = data.item3D;
  item->price = data.price;
  item->watchAd = data.watchAd;
  item->completeChallenge = data.completeChallenge;
  item->challengeText = data.challengeText;

  // The look of the card's states: a frame colour.
  Engine::Weak<Engine::Ui::Image> frameImage(frame->GetComponent<Engine::Ui::Image>());
  Engine::Weak<Canvases::StoreItem> weak(item);
  Bind(item->OnItemSelected, card, [frameImage] { SetFrame(frameImage, Palette::CardSelected); });
  Bind(item->OnItemFocused, card, [frameImage] { SetFrame(frameImage, Palette::CardFocused); });
  Bind(item->OnItemDeselected, card, [frameImage, weak] {
    auto* i = weak.get();
    SetFrame(frameImage, i && i->isFocused ? Palette::CardFocused : Palette::CardNormal);
  });
  Bind(item->OnItemUnFocused, card, [frameImage, weak] {
    auto* i = weak.get();
    SetFrame(frameImage, i && i->isSelected ? Palette::CardSelected : Palette::CardNormal);
  });
  return card;
}

}  // namespace

GameObject* BuildStoreScreen(World& w, const std::vector<StoreCardData>& cards) {
  Engine::Ui::EnsureEventSystem(w);
  auto* store = Engine::Ui::CreateCanvas(w, "Store", CanvasOrder::Store);
  // The top panel of the main canvas stays visible above the store.
  FillParent(Panel(w, store, "Background", Palette::Backdrop, "", true), 0, 56, 0, 0);
  TopLeft(MainAction::Mark(MakeButton(w, store, "CloseButton", "CLOSE", 16, Palette::Quiet), MainAction::Close), 12, 64,
          76, 40);
  Top(Label(w, store, "Title", "STORE", 26, Palette::Text, TextAlign::MiddleCenter, true), 64, 150, 40);

  auto* preview = Group(w, store, "3DItem");
  Top(preview, 112, 320, 180);
  Bottom(Panel(w, preview, "Stage", {1, 1, 1, 0.12f}, "circle"), 0, 220, 40);
  auto* itemPrefab = Group(w, preview, "ItemPrefab");
  Middle(itemPrefab, 0, 120, 120);
  // A three-quarter view from above: seen straight from behind, the wings are edge-on.
  itemPrefab->transform().SetLocalRotation(Engine::Math::Euler(20, 150, 0));

  auto* buttons = Group(w, store, "Buttons");
  Top(buttons, 300, 240, 56);
  auto* buy = MakeButton(w, buttons, "BuyButton", "0", 22, Palette::Accent);
  FillParent(buy);
  FillParent(buy->Find("Text"), 44, 2, 8, 2);
  TopLeft(Panel(w, buy, "Icon", Palette::Gem, "gem"), 12, 14, 28, 28);
  buy->AddComponent<Engine::Ui::CanvasGroup>();
  FillParent(MakeButton(w, buttons, "AdButton", "WATCH AD", 20, Palette::Advert));
  auto* challenge = Panel(w, buttons, "ChallengeButton", Palette::Quiet, "rounded", true);
  FillParent(challenge);
  FillParent(Label(w, challenge, "Text", "", 14, Palette::Text), 8, 2, 8, 2);

  auto* items = Group(w, store, "Items");
  Top(items, 372, kColumns * kCardWidth + (kColumns - 1) * kGapX, 2 * kCardHeight + kGapY);
  for (size_t i = 0; i < cards.size(); ++i) BuildCard(w, items, static_cast<int>(i), cards[i]);

  store->AddComponent<Canvases::Store>();
  return store;
}

void BindStoreToMenu(GameObject* canvasRoot, GameObject* storeRoot) {
  if (!canvasRoot || !storeRoot) return;
  auto* store = storeRoot->GetComponent<Canvases::Store>();
  auto* container = canvasRoot->GetComponent<Canvases::Canvas>();
  if (!store) return;
  Engine::Weak<Canvases::Store> weakStore(store);
  Engine::Weak<Canvases::Canvas> weakCanvas(container);
  Bind(store->OnCloseButtonClicked, storeRoot, [weakStore] {
    if (auto* s = weakStore.get()) s->Deactivate(Timing::StoreClose);
  });
  Bind(store->OnDeactivated, storeRoot, [weakCanvas] {
    if (auto* c = weakCanvas.get(); c && c->mainMenu) c->mainMenu->gameObject()->SetActive(true);
  });
}

std::vector<StoreCardData> SampleStoreCards() {
  static const Engine::Color colors[] = {{0.95f, 0.45f, 0.2f, 1}, {0.3f, 0.7f, 1, 1},       {0.5f, 0.9f, 0.4f, 1},
                                         {0.9f, 0.3f, 0.6f, 1},   {1, 0.85f, 0.3f, 1},      {0.6f, 0.5f, 1, 1},
                                         {0.3f, 0.9f, 0.8f, 1},   {0.95f, 0.95f, 0.95f, 1}, {1, 0.5f, 0.5f, 1},
                                         {0.5f, 0.6f, 0.7f, 1}};
  std::vector<StoreCardData> cards;
  for (int i = 0; i < 10; ++i) {
    StoreCardData c;
    c.itemName = std::to_string(i);
    c.label = "Jet " + std::to_string(i + 1);
    c.color = colors[i];
    c.price = (i >= 4 && i <= 6) ? 100 : 0;
    c.watchAd = i >= 8;
    c.completeChallenge = i == 7;
    c.challengeText = i == 7 ? "Score 50 in one run" : "";
    std::string name = "Jet" + std::to_string(i + 1);
    c.item3D = Engine::Prefab{name, [name](World& world) { return world.CreateObject(name); }};
    cards.push_back(std::move(c));
  }
  return cards;
}

}  // namespace Korvanta::Content
