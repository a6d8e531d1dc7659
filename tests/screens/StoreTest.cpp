#include "ScreensFixture.h"
#include "content/ui/Widgets.h"
#include "engine/ui/CanvasGroup.h"

using namespace ScreensTest;
using Korvanta::RenderOptions;

namespace {
// Elements are numbered from 1, while itemName and the index into cards start at 0: Card(5) is
// cards[4], which logs as "4".
std::string Card(int i) { return "Store/Items/Item" + std::to_string(i); }
}  // namespace

class StoreTest : public ScreensFixture {
 protected:
  // Filled from GetItems in SetUp; the index matches the number in itemName, as the focus test
  // relies on.
  std::vector<Canvases::StoreItem*> cards;
  std::vector<std::string> requests;
  void SetUp() override {
    ScreensFixture::SetUp();
    cards = store->GetItems();
    store->OnItemBoughtRequest.AddUnownedListener(
        [this](Canvases::StoreItem* c) { requests.push_back("buy " + c->itemName); });
    store->OnItemWatchAdRequest.AddUnownedListener(
        [this](Canvases::StoreItem* c) { requests.push_back("ad " + c->itemName); });
    store->OnItemUnlocked.AddUnownedListener(
        [this](Canvases::StoreItem* c) { requests.push_back("unlocked " + c->itemName); });
    for (auto* c : cards) {
      // The name is copied into each lambda, because the listeners run long after this loop
      // variable is gone.
      std::string n = c->itemName;
      c->OnItemSelected.AddUnownedListener([this, n] { log.entries.push_back("selected " + n); });
      c->OnItemDeselected.AddUnownedListener([this, n] { log.entries.push_back("deselected " + n); });
      c->OnItemFocused.AddUnownedListener([this, n] { log.entries.push_back("focused " + n); });
      c->OnItemUnFocused.AddUnownedListener([this, n] { log.entries.push_back("unfocused " + n); });
    }
  }
  // The controller's maps: plane 0 owned and flown, 1..3 owned, the rest not, 7 given by a challenge.
  void Open(int balance = 50) {
    // One map per card, in the order of cards, since Render matches maps to cards by position.
    std::vector<RenderOptions> maps;
    for (auto* c : cards) {
      // itemName must start with a number, or std::stoi throws.
      int i = std::stoi(c->itemName);
      bool bought = i <= 3 || i == 7;
      // The price may equal the balance: a plane at 100 is available with 100 and not with 50.
      maps.push_back({{"isBought", bought ? "true" : "false"},
                      {"isAvailable", c->price <= balance ? "true" : "false"},
                      {"isSelected", i == 0 ? "true" : "false"},
                      {"isUnlocked", i == 7 ? "true" : "false"}});
    }
    store->Render(maps);
  }
  // Names are joined without a separator, so two buttons shown at once give a string that matches
  // no single name, and none gives "".
  std::string ActionButton() const {
    std::string s;
    for (const char* b : {"BuyButton", "AdButton", "ChallengeButton"})
      if (Shown(std::string("Store/Buttons/") + b)) s += b;
    return s;
  }
  Engine::Color Frame(int i) const { return At(Card(i) + "/Frame")->GetComponent<Engine::Ui::Image>()->color; }
};

TEST_F(StoreTest, TenCardsRenderTheirOwnedPicturesAndBadge) {
  ASSERT_EQ(cards.size(), 10u);
  Open();
  EXPECT_TRUE(Shown("Store"));
  for (int i = 1; i <= 10; ++i) {
    // The same planes as in Open, shifted by one: 0 to 3 and 7 become elements 1 to 4 and 8.
    bool bought = i <= 4 || i == 8;
    EXPECT_EQ(Shown(Card(i) + "/Image"), bought) << i;
    EXPECT_EQ(Shown(Card(i) + "/ImageUnavailable"), !bought) << i;
    EXPECT_EQ(Shown(Card(i) + "/LockIcon"), i == 8) << i;
  }
  EXPECT_TRUE(cards[0]->isSelected);
  EXPECT_EQ(Frame(1), Korvanta::Content::Layout::Palette::CardSelected);
  EXPECT_EQ(Frame(2), Korvanta::Content::Layout::Palette::CardNormal);
  ASSERT_TRUE(store->curren3DtItem);  // the selected plane is previewed
  EXPECT_EQ(store->curren3DtItem->name(), "Jet1(Clone)");
  EXPECT_EQ(store->curren3DtItem->parent(), At("Store/3DItem/ItemPrefab"));
}

TEST_F(StoreTest, TheBuyButtonFollowsTheFocusedCardAndTheBalance) {
  struct Case {
    int balance;
    float alpha;
    bool pressable;
  } cases[] = {{50, 0.75f, false}, {100, 1, true}, {500, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.balance);
    // Renders again with this round's balance, which sets isAvailable anew for every card.
    Open(c.balance);
    Tap(Card(5) + "/Button");  // plane 4: price 100
    EXPECT_EQ(ActionButton(), "BuyButton");
    EXPECT_EQ(TextOf("Store/Buttons/BuyButton/Text"), "100");
    auto* group = At("Store/Buttons/BuyButton")->GetComponent<Engine::Ui::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha, c.alpha);
    EXPECT_EQ(Pressable("Store/Buttons/BuyButton"), c.pressable);
    requests.clear();
    // The tap is made even when the button is dimmed; at a balance of 50 it must leave the list
    // empty.
    Tap("Store/Buttons/BuyButton");
    EXPECT_EQ(requests, c.pressable ? std::vector<std::string>{"buy 4"} : std::vector<std::string>{});
  }
}

TEST_F(StoreTest, FocusAndSelectionMoveBetweenCards) {
  Open();
  log.Clear();
  Tap(Card(5) + "/Button");  // unowned: focused
  Tap(Card(6) + "/Button");  // the focus moves
  // The store's own listeners run before later ones (the controller's, this log's).
  EXPECT_EQ(log.entries, (std::vector<std::string>{"focused 4", "unfocused 4", "focused 5"}));
  EXPECT_TRUE(cards[5]->isFocused);
  EXPECT_FALSE(cards[4]->isFocused);
  EXPECT_EQ(Frame(6), Korvanta::Content::Layout::Palette::CardFocused);
  EXPECT_EQ(Frame(5), Korvanta::Content::Layout::Palette::CardNormal);
  EXPECT_EQ(ActionButton(), "BuyButton");
  EXPECT_EQ(store->curren3DtItem.get() ? store->curren3DtItem->name() : "", "Jet6(Clone)");

  log.Clear();
  Tap(Card(3) + "/Button");  // owned: selected; the focus and the old selection go
  // The store answers the selection of plane 2 by clearing plane 0 and the focus on plane 5. Those
  // events are raised inside its listener, so they are logged before "selected 2".
  EXPECT_EQ(log.entries, (std::vector<std::string>{"deselected 0", "unfocused 5", "selected 2"}));
  EXPECT_EQ(ActionButton(), "");
  EXPECT_TRUE(cards[2]->isSelected);
  EXPECT_FALSE(cards[0]->isSelected);
  EXPECT_EQ(Frame(3), Korvanta::Content::Layout::Palette::CardSelected);
  EXPECT_EQ(Frame(1), Korvanta::Content::Layout::Palette::CardNormal);
  EXPECT_EQ(Frame(6), Korvanta::Content::Layout::Palette::CardNormal);

  Tap(Card(9) + "/Button");  // a watch-ad plane
  EXPECT_EQ(ActionButton(), "AdButton");
  requests.clear();
  Tap("Store/Buttons/AdButton");
  EXPECT_EQ(requests, std::vector<std::string>{"ad 8"});
  // The press also hides the button, although the card was not rendered again.
  EXPECT_EQ(ActionButton(), "");
}

TEST_F(StoreTest, AChallengePlaneShowsItsCaptionAndReportsItsUnlock) {
  Open();
  // Drops anything reported while opening, so the entry below can only come from the tap.
  requests.clear();
  Tap(Card(8) + "/Button");  // plane 7: bought through a challenge, badge on
  EXPECT_EQ(requests, std::vector<std::string>{"unlocked 7"});
  EXPECT_EQ(ActionButton(), "ChallengeButton");
  EXPECT_EQ(TextOf("Store/Buttons/ChallengeButton/Text"), "Score 50 in one run");
}

TEST_F(StoreTest, RenderingSelectedAndBoughtFollowTheirOwnRules) {
  Open();
  log.Clear();
  auto* card = cards[1];
  int clicks = 0;
  card->OnItemClick.AddUnownedListener([&] { ++clicks; });
  // Rendering isSelected as "true" acts like a click each time, even on a card already selected.
  // Rendering "false" below only clears the flag and raises no deselected event.
  card->Render({{"isSelected", "true"}});
  card->Render({{"isSelected", "true"}});
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(log.Count("selected 1"), 2);
  log.Clear();
  card->Render({{"isSelected", "false"}});
  EXPECT_FALSE(card->isSelected);
  EXPECT_EQ(log.Count("deselected 1"), 0);

  auto* unowned = cards[4];
  unowned->Bought();
  EXPECT_TRUE(unowned->isBought);
  EXPECT_TRUE(unowned->isSelected);
  EXPECT_TRUE(Shown(Card(5) + "/Image"));
  EXPECT_TRUE(Shown(Card(5) + "/ImageUnavailable"));  // until the next render
  // An empty map is enough: the card redraws from the isBought flag that Bought has set.
  unowned->Render({});
  EXPECT_FALSE(Shown(Card(5) + "/ImageUnavailable"));
}

TEST_F(StoreTest, ActionButtonsWithNoFocusedCardOnlyHideThemselves) {
  Open();
  for (const char* button : {"BuyButton", "AdButton"}) {
    auto* go = At(std::string("Store/Buttons/") + button);
    // With no card focused the buttons are forced visible and their onClick is invoked directly,
    // which reaches the handlers without a focused card to act on.
    go->SetActive(true);
    go->GetComponent<Engine::Ui::Button>()->onClick.Invoke();
    EXPECT_FALSE(go->activeSelf());
  }
  EXPECT_TRUE(requests.empty());
}

TEST_F(StoreTest, CloseClosesTheStoreAndBringsTheMenuBack) {
  canvas->mainMenu->Render({});
  // Hides the menu by hand, so that its return can only come from closing the store.
  canvas->mainMenu->gameObject()->SetActive(false);
  Open();
  int closes = 0;
  store->OnCloseButtonClicked.AddUnownedListener([&] { ++closes; });
  Tap("Store/CloseButton");
  EXPECT_EQ(closes, 1);
  // The tap's frame raises the close event; one more frame is stepped before the store is expected
  // to be gone.
  Frames(1);
  EXPECT_FALSE(Shown("Store"));
  EXPECT_TRUE(Shown("Canvas/MainMenu"));
}

TEST_F(StoreTest, MapsBeyondTheCardsAreIgnoredAndMissingOnesLeaveCardsAlone) {
  Open();
  // Fifteen maps for ten cards: the last card takes the tenth and the other five have no card.
  std::vector<RenderOptions> many(15, RenderOptions{{"isBought", "true"}});
  store->Render(many);
  EXPECT_TRUE(cards[9]->isBought);
  // A single map reaches only the first card; the second stays bought from the render before.
  store->Render({RenderOptions{{"isBought", "false"}}});
  EXPECT_FALSE(cards[0]->isBought);
  EXPECT_TRUE(cards[1]->isBought);
}
