#include "app/AutopilotMeta.h"

#include <algorithm>
#include <cstdlib>

#include "core/Numbers.h"
#include "core/Settings.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "progress/EconomyManager.h"
#include "progress/StoreManager.h"
#include "run/KRVGameController.h"
#include "screens/Store.h"
#include "screens/StoreItem.h"

namespace Korvanta::App {

namespace {
const std::string kAdvert = "TestAds/Canvas/Advert";
const std::string kAdClose = "TestAds/Canvas/Advert/Close";
const std::string kChestRoom = "ChestRoom";
const std::string kChests = "ChestRoom/Panel/Picks/Pick";
const std::string kPicksLeft = "ChestRoom/Panel/Buttons/PicksLeft";
const std::string kMorePicks = "ChestRoom/Panel/Buttons/Double";
const std::string kChestNoThanks = "ChestRoom/Panel/Buttons/NoThanks/Button";
const std::string kChestContinue = "ChestRoom/Panel/Buttons/Continue/Button";
const std::string kGameOver = "Canvas/GameOver";
const std::string kRevive = "Canvas/GameOver/Revive/ButtonRevive";
const std::string kDouble = "Canvas/GameOver/CtaButton";
const std::string kNoThanks = "Canvas/GameOver/NoThanks/Button";
const std::string kContinue = "Canvas/GameOver/Continue/ButtonContinue";
const std::string kStart = "Canvas/MainMenu/Start/ButtonStart";
const std::string kStoreButton = "Canvas/MainMenu/Store/ButtonStore";
const std::string kStore = "Store";
const std::string kBuy = "Store/Buttons/BuyButton";
const std::string kWatchAd = "Store/Buttons/AdButton";
const std::string kStoreClose = "Store/CloseButton";
constexpr int kChestCount = 9;
}  // namespace

MetaPilot::MetaPilot(Engine::World& world, Engine::Random& random, float tapDelay, MetaChoices choices)
    : world_(world), controller_(world), random_(random), tapDelay_(tapDelay), choices_(choices) {}

bool MetaPilot::Shown(const std::string& path) const {
  auto* go = Engine::Ui::FindByPath(world_, path);
  // An element that is fading counts as shown only while its effective alpha is above one half.
  return go && Engine::Ui::IsShownElement(go) && Engine::Ui::CanvasGroup::EffectiveAlpha(go) > 0.5f;
}

bool MetaPilot::Pressable(const std::string& path) const {
  auto* go = Engine::Ui::FindByPath(world_, path);
  if (!go || !Shown(path)) return false;
  auto* button = go->GetComponent<Engine::Ui::Button>();
  return button && button->IsInteractable();
}

std::string MetaPilot::TextOf(const std::string& path) const {
  auto* go = Engine::Ui::FindByPath(world_, path);
  auto* text = go ? go->GetComponentInChildren<Engine::Ui::Text>() : nullptr;
  return text ? text->text : std::string();
}

// False means nothing was pressed, either because the button is not pressable or because the press
// did not go through, so callers can try another button. Success restarts the clock that Settled
// and OnAdvert read, which puts at least one tap delay between two presses even if the buttons
// stay the same.
bool MetaPilot::Press(const std::string& path) {
  if (!Pressable(path)) return false;
  if (!Engine::Ui::EventSystem::PressCenterOf(Engine::Ui::FindByPath(world_, path))) return false;
  screenSince_ = world_.time().unscaledTime;
  return true;
}

// A player looks before tapping: the shown buttons have stayed the same for a moment.
bool MetaPilot::Settled() {
  std::string key;
  // The fingerprint holds only interactable buttons above half alpha. A countdown text that
  // changes therefore does not restart the wait, while a button that becomes interactable does.
  for (const auto& e : Engine::Ui::ShownElements(world_))
    if (e.kind == "Button" && e.interactable.value_or(false) && e.alpha > 0.5f) key += e.path + ";";
  double now = world_.time().unscaledTime;
  if (key != screenKey_) {
    screenKey_ = key;
    screenSince_ = now;
  }
  return now - screenSince_ >= tapDelay_;
}

std::vector<bool> MetaPilot::Flags(const StoredKeys::Key& flag) const {
  std::vector<bool> flags;
  if (auto* catalogue = world_.FindObjectOfType<StoreManager>(true))
    for (const auto& item : catalogue->storeItems)
      // Bought: by this copy of the game, whatever another copy on the same save bought.
      flags.push_back(&flag == &StoredKeys::kPlaneBought
                          ? StoreManager::boughtHere(world_).count(item.name) > 0
                          : Engine::Settings::GetBool(world_.settings(), flag.For(item.name)));
  return flags;
}

void MetaPilot::BeginRecord() {
  record_ = {};
  earnedSeen_ = EconomyManager::gemsEarned(world_);
  boughtAtStart_ = Flags(StoredKeys::kPlaneBought);
  unlockedAtStart_ = Flags(StoredKeys::kPlaneUnlocked);
  gemsBeforeDoubling_ = -1;
}

MetaRecord MetaPilot::TakeRecord() {
  // One last look, so that a balance change since the previous Observe still lands in this record.
  Observe();
  auto bought = Flags(StoredKeys::kPlaneBought);
  auto unlocked = Flags(StoredKeys::kPlaneUnlocked);
  if (auto* catalogue = world_.FindObjectOfType<StoreManager>(true)) {
    const auto& items = catalogue->storeItems;
    // The baseline is empty if there was no catalogue when the record began. The size checks then
    // skip the loop instead of reading past its end, and no planes are reported.
    for (size_t i = 0; i < items.size() && i < bought.size() && i < boughtAtStart_.size(); ++i) {
      if (!bought[i] || boughtAtStart_[i]) continue;
      // The order settles planes that fit more than one case: the unlocked flag wins over watchAd,
      // and watchAd over a price. A newly bought plane with none of these and a price of 0 is left
      // out of all three lists.
      if (unlocked[i])
        record_.challenges.push_back(items[i].name);
      else if (items[i].watchAd)
        record_.granted.push_back(items[i].name);
      else if (items[i].price > 0)
        record_.purchases.push_back(items[i].name);
    }
  }
  return record_;
}

bool MetaPilot::adOnScreen() const { return Shown(kAdvert); }

void MetaPilot::Observe() {
  if (world_.sceneLoads() != loadsSeen_) {
    loadsSeen_ = world_.sceneLoads();
    decided_.clear();
    acceptedPicks_.clear();
    openedChests_.clear();
    menuDecided_ = false;
    storePlanned_ = false;
    storePlan_.clear();
    gemsBeforeDoubling_ = -1;
  }
  // What this copy added to the balance; another copy of the game on the same save may add too.
  const int64_t earned = EconomyManager::gemsEarned(world_);
  if (earned > earnedSeen_)
    (Shown(kChestRoom) ? record_.chestGems : record_.gemsBanked) += static_cast<int>(earned - earnedSeen_);
  earnedSeen_ = earned;
  if (Shown(kAdvert) && TextOf(kAdvert + "/Title") == "Test advertisement") record_.interstitial = true;
  if (auto* gc = controller_.get(); gc && gc->secondChanceCounter > 0) record_.revived = true;
  if (gemsBeforeDoubling_ > 0)
    if (auto* economy = EconomyManager::instance(world_).get(); economy && economy->GetGems() > gemsBeforeDoubling_)
      record_.doubled = true;
}

bool MetaPilot::Act() {
  if (OnAdvert()) return true;
  // When several of these screens are shown at once, the order of the checks below picks the
  // handler. Once the first three are ruled out, only the start button can have made this true.
  bool known = Shown(kChestRoom) || Shown(kGameOver) || Shown(kStore) || Shown(kStart);
  if (!known) return false;
  // True although nothing was pressed: the screen is known, so the caller must not fall back on
  // its own taps while this waits.
  if (!Settled()) return true;
  if (Shown(kChestRoom)) return OnChestRoom();
  if (Shown(kGameOver)) return OnGameOver();
  if (Shown(kStore)) return OnStore();
  return OnMenu();
}

bool MetaPilot::OnAdvert() {
  if (!Shown(kAdvert)) {
    // Clearing this when no advert is up gives the next advert a fresh decision.
    adDecided_ = false;
    return false;
  }
  double now = world_.time().unscaledTime;
  std::string title = TextOf(kAdvert + "/Title");
  if (!adDecided_) {
    adDecided_ = true;
    adSince_ = now;
    // Anything but a rewarded video skips the draw, so it takes one value fewer from the random
    // source. Reordering this condition would change the choices that follow for a given seed.
    adToTheEnd_ = title != "Rewarded test video" || Draw(choices_.watchToTheEnd);
    // A random value of 0.5 gives 0.3 + 0.6, so the video is closed 0.9 s after it was first seen.
    adCloseAfter_ = 0.3f + 1.2f * random_.Value();
  }
  // Act handles adverts before it calls Settled, so this check is what spaces the taps here.
  if (now - screenSince_ < tapDelay_) return true;  // just pressed something
  if (title == "Rewarded test video") {
    bool ended = TextOf(kAdvert + "/Countdown") == "Reward earned";
    // Press does nothing while the close button cannot be pressed, and later calls simply try
    // again.
    if (adToTheEnd_ ? ended : now - adSince_ >= adCloseAfter_) Press(kAdClose);
  } else {
    Press(kAdClose);  // an interstitial once its countdown allows, a banner's page at once
  }
  return true;
}

bool MetaPilot::OnChestRoom() {
  if (Press(kChestContinue)) return true;
  if (Pressable(kMorePicks)) {
    // One draw per offer; an offer that comes back after a video that gave nothing is the same.
    std::string offer = "morepicks" + std::to_string(openedChests_.size());
    bool first = !decided_.count(offer);
    decided_.insert(offer);
    if (first && Draw(choices_.acceptMorePicks)) {
      acceptedPicks_.insert(offer);
    }
    if (acceptedPicks_.count(offer) || !Pressable(kChestNoThanks))
      Press(kMorePicks);
    else
      Press(kChestNoThanks);
    return true;
  }
  std::string left = TextOf(kPicksLeft);
  if (Shown(kPicksLeft) && Engine::Numbers::ParseInt(left.substr(0, left.find(' '))) > 0) {
    std::vector<int> closed;
    for (int i = 1; i <= kChestCount; ++i)
      if (!openedChests_.count(std::to_string(i)) && Pressable(kChests + std::to_string(i) + "/Button"))
        closed.push_back(i);
    if (!closed.empty()) {
      int pick = closed[static_cast<size_t>(random_.Range(0, static_cast<int>(closed.size()) - 1))];
      openedChests_.insert(std::to_string(pick));
      Press(kChests + std::to_string(pick) + "/Button");
    }
  }
  return true;
}

bool MetaPilot::OnGameOver() {
  if (Pressable(kRevive) && !decided_.count("revive")) {
    decided_.insert("revive");
    Press(Draw(choices_.acceptRevive) ? kRevive : kNoThanks);
    return true;
  }
  if (Pressable(kDouble) && !decided_.count("doubling")) {
    decided_.insert("doubling");
    if (Draw(choices_.acceptDoubling)) {
      if (auto* economy = EconomyManager::instance(world_).get()) gemsBeforeDoubling_ = economy->GetGems();
      Press(kDouble);
    } else {
      Press(kNoThanks);
    }
    return true;
  }
  if (!Press(kContinue)) Press(kNoThanks);
  return true;
}

void MetaPilot::PlanStoreVisit() {
  storePlanned_ = true;
  storePlan_.clear();
  auto* store = world_.FindObjectOfType<Canvases::Store>();
  auto* catalogue = world_.FindObjectOfType<StoreManager>(true);
  auto* economy = EconomyManager::instance(world_).get();
  if (!store || !catalogue || !economy) return;
  int budget = economy->GetTotalGems();
  std::vector<std::string> owned;
  const auto& cards = store->GetItems();
  for (size_t i = 0; i < cards.size(); ++i) {
    std::string button = "Store/Items/Item" + std::to_string(i + 1) + "/Button";
    const StoreItem* item = catalogue->GetByName(cards[i]->itemName);
    if (!item) continue;
    if (item->isBought) {
      owned.push_back(button);
    } else if (item->watchAd) {
      if (Draw(choices_.askForAdPlane)) {
        storePlan_.insert(storePlan_.end(), {button, kWatchAd});
        owned.push_back(button);
      }
    } else if (!item->completeChallenge && item->price <= budget && Draw(choices_.buy)) {
      storePlan_.insert(storePlan_.end(), {button, kBuy});
      owned.push_back(button);
      budget -= item->price;
    }
  }
  if (!owned.empty() && Draw(choices_.changePlane))
    storePlan_.push_back(owned[static_cast<size_t>(random_.Range(0, static_cast<int>(owned.size()) - 1))]);
  storePlan_.push_back(kStoreClose);
}

bool MetaPilot::OnStore() {
  if (!storePlanned_) PlanStoreVisit();
  // One successful press ends the call, so the next step waits until the screen has settled again.
  // Steps that cannot be pressed are dropped at once rather than retried.
  while (!storePlan_.empty()) {
    std::string next = storePlan_.front();
    storePlan_.erase(storePlan_.begin());
    if (Press(next)) return true;  // a step that is not on offer (no buy button) is passed over
  }
  // Reached when the plan has run out and the store is still up, for instance while its close
  // button was not yet pressable.
  Press(kStoreClose);
  return true;
}

bool MetaPilot::OnMenu() {
  if (!menuDecided_) {
    menuDecided_ = true;
    bool withinReach = false;
    auto* catalogue = world_.FindObjectOfType<StoreManager>(true);
    auto* economy = EconomyManager::instance(world_).get();
    if (catalogue && economy)
      for (const auto& item : catalogue->storeItems)
        if (!item.isBought && (item.watchAd || (!item.completeChallenge && item.price <= economy->GetTotalGems())))
          withinReach = true;
    if (Draw(withinReach ? choices_.visitStore : choices_.browseStore) && Press(kStoreButton)) return true;
  }
  Press(kStart);
  return true;
}

}  // namespace Korvanta::App
