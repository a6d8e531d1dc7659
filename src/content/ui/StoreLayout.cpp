#include "content/ui/Bindings.h"
#include "content/ui/MainActions.h"
#include "content/ui/ScreenLayouts.h"
#include "content/ui/Widgets.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/EconomyManager.h"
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

// A frame colour, and a label colour that reads on it (dark on the bright selected and focused
// frames, white on the plain one).
void SetFrame(const Engine::Weak<Engine::Ui::Image>& frame, const Engine::Weak<Engine::Ui::Text>& label,
              Engine::Color c) {
  if (auto* f = frame.get()) f->color = c;
  const bool bright = c.r + c.g + c.b > 1.4f;
  if (auto* l = label.get()) l->color = bright ? Palette::Ink : Palette::Text;
}

// The card's own plane, drawn into `picture` in the three-quarter view of the preview; `tint`
// over every part (a plane not owned yet is drawn dark).
void PlaneInCard(World& w, GameObject* picture, const Engine::Prefab& plane, const Engine::Color* tint) {
  if (!plane) return;
  picture->transform().SetLocalRotation(Engine::Math::Euler(20, 150, 0));
  GameObject* model = w.Instantiate(plane, picture);
  if (!model || !tint) return;
  std::vector<Engine::MeshRenderer*> parts;
  model->GetComponentsInChildren<Engine::MeshRenderer>(parts, true);
  if (auto* own = model->GetComponent<Engine::MeshRenderer>()) parts.push_back(own);
  Engine::MaterialPropertyBlock block;
  block.SetColor("_MainColor", *tint);
  for (auto* r : parts) r->SetPropertyBlock(block);
}

// What a plane not owned yet takes: its price in gems, an advertisement, or a challenge.
std::string CostCaption(const StoreCardData& data) {
  if (data.watchAd) return "AD";
  if (data.completeChallenge) return "GOAL";
  return data.price > 0 ? std::to_string(data.price) : "";
}

GameObject* BuildCard(World& w, GameObject* items, int index, const StoreCardData& data) {
  auto* card = Group(w, items, "Item" + std::to_string(index + 1));
  int col = index % kColumns, row = index / kColumns;
  TopLeft(card, static_cast<float>(col) * (kCardWidth + kGapX), static_cast<float>(row) * (kCardHeight + kGapY),
          kCardWidth, kCardHeight);
  auto* frame = Panel(w, card, "Frame", Palette::CardNormal, "rounded");
  FillParent(frame);
  // Not owned: the plane drawn dark under a lock, with what it costs; owned: in its own colours.
  // The pictures' own images only keep the plane's colour (and draw nothing).
  auto* unavailable = Panel(w, card, "ImageUnavailable", Palette::Clear);
  Top(unavailable, 2, 52, 34);
  const Engine::Color dark{0.42f, 0.45f, 0.58f, 1};
  PlaneInCard(w, unavailable, data.item3D, &dark);
  TopLeft(Panel(w, unavailable, "Locked", Palette::SoftText, "lock"), 0, 0, 14, 14);
  if (std::string cost = CostCaption(data); !cost.empty()) {
    auto* price = Panel(w, unavailable, "Price", {0, 0, 0, 0.55f}, "rounded");
    Bottom(price, -15, 50, 14);  // under the plane, above the name
    FillParent(Label(w, price, "Text", cost, 12, Palette::Gold, TextAlign::MiddleCenter, true));
  }
  auto* picture = Panel(w, card, "Image", data.color);
  picture->GetComponent<Engine::Ui::Image>()->color.a = 0;
  Top(picture, 2, 52, 40);
  PlaneInCard(w, picture, data.item3D, nullptr);
  TopRight(Panel(w, card, "LockIcon", Palette::Gold, "lock"), 2, 2, 16, 16);
  auto* button = Panel(w, card, "Button", Palette::Clear, "", true);
  button->AddComponent<Engine::Ui::Button>();
  FillParent(button);
  auto* label = Label(w, button, "Label", data.label.empty() ? data.itemName : data.label, 12, Palette::Text);
  Bottom(label, 4, 56, 16);

  auto* item = card->AddComponent<Canvases::StoreItem>();
  item->itemName = data.itemName;
  item->item3D = data.item3D;
  item->price = data.price;
  item->watchAd = data.watchAd;
  item->completeChallenge = data.completeChallenge;
  item->challengeText = data.challengeText;

  // The look of the card's states: a frame colour.
  Engine::Weak<Engine::Ui::Image> frameImage(frame->GetComponent<Engine::Ui::Image>());
  Engine::Weak<Engine::Ui::Text> labelText(label->GetComponent<Engine::Ui::Text>());
  Engine::Weak<Canvases::StoreItem> weak(item);
  Bind(item->OnItemSelected, card, [frameImage, labelText] { SetFrame(frameImage, labelText, Palette::CardSelected); });
  Bind(item->OnItemFocused, card, [frameImage, labelText] { SetFrame(frameImage, labelText, Palette::CardFocused); });
  Bind(item->OnItemDeselected, card, [frameImage, labelText, weak] {
    auto* i = weak.get();
    SetFrame(frameImage, labelText, i && i->isFocused ? Palette::CardFocused : Palette::CardNormal);
  });
  Bind(item->OnItemUnFocused, card, [frameImage, labelText, weak] {
    auto* i = weak.get();
    SetFrame(frameImage, labelText, i && i->isSelected ? Palette::CardSelected : Palette::CardNormal);
  });
  return card;
}

}  // namespace

GameObject* BuildStoreScreen(World& w, const std::vector<StoreCardData>& cards) {
  Engine::Ui::EnsureEventSystem(w);
  auto* store = Engine::Ui::CreateCanvas(w, "Store", CanvasOrder::Store);
  // The top panel of the main canvas stays visible above the store.
  FillParent(Panel(w, store, "Background", Palette::Room, "", true), 0, 56, 0, 0);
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
  // Under a buy button the balance does not cover: how many gems are missing.
  auto* shortBy = Label(w, buy, "Short", "", 13, Palette::Gold, TextAlign::MiddleCenter, true);
  TopLeft(shortBy, 0, 58, 240, 14);
  FillParent(MakeButton(w, buttons, "AdButton", "WATCH AD", 20, Palette::Advert));
  auto* challenge = Panel(w, buttons, "ChallengeButton", Palette::Quiet, "rounded", true);
  FillParent(challenge);
  FillParent(Label(w, challenge, "Text", "", 14, Palette::Text), 8, 2, 8, 2);

  auto* items = Group(w, store, "Items");
  Top(items, 372, kColumns * kCardWidth + (kColumns - 1) * kGapX, 2 * kCardHeight + kGapY);
  for (size_t i = 0; i < cards.size(); ++i) {
    auto* card = BuildCard(w, items, static_cast<int>(i), cards[i]);
    Engine::Weak<Canvases::StoreItem> item(card->GetComponent<Canvases::StoreItem>());
    Engine::Weak<GameObject> shortWeak(shortBy);
    Bind(item.get()->OnItemFocused, card, [item, shortWeak] {
      auto* i = item.get();
      auto* label = shortWeak.get();
      if (!i || !label) return;
      int balance = 0;
      if (auto* economy = EconomyManager::instance(label->world()).get()) balance = economy->GetTotalGems();
      const int missing = i->price - balance;
      const bool shown = !i->isAvailable && missing > 0;
      label->SetActive(shown);
      if (shown) label->GetComponent<Engine::Ui::Text>()->text = std::to_string(missing) + " more gems needed";
    });
  }

  store->AddComponent<Canvases::Store>();
  return store;
}

// Closing takes two steps: the button deactivates the store, and the menu is shown only when the
// store reports that it has closed. Without a store nothing is bound; without a container the
// store still closes, but no menu is shown.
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
  // One colour for each pass of the loop below, so the two counts must change together.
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
    // Cards 0 to 3 have no price or condition, 4 to 6 cost 100, 7 needs the challenge, and 8 and 9
    // an advert. The item name counts from 0 and the label from 1, so item "7" is shown as "Jet
    // 8".
    c.price = (i >= 4 && i <= 6) ? 100 : 0;
    c.watchAd = i >= 8;
    c.completeChallenge = i == 7;
    c.challengeText = i == 7 ? "Score 50 in one run" : "";
    std::string name = "Jet" + std::to_string(i + 1);
    // The name is captured by value because the factory runs after this loop's local string is
    // gone.
    c.item3D = Engine::Prefab{name, [name](World& world) { return world.CreateObject(name); }};
    cards.push_back(std::move(c));
  }
  return cards;
}

}  // namespace Korvanta::Content
