#include <gtest/gtest.h>

#include "TempDir.h"
#include "content/ui/Burst.h"
#include "engine/settings/OpenSettings.h"
#include "engine/settings/SqliteSettings.h"
#include "run/MetaFixture.h"
#include "screens/StoreItem.h"
#include "stored/StoredKeys.h"

using namespace MetaTest;

namespace {
class StoreFlow : public MetaFixture {
 protected:
  void OpenStore() {
    ASSERT_TRUE(Press("Canvas/MainMenu/Store/ButtonStore"));
    ASSERT_TRUE(Shown("Store"));
  }
  // Card i of the store shows catalogue item "i-1".
  std::string Card(int item) { return "Store/Items/Item" + std::to_string(item + 1) + "/Button"; }
  Korvanta::StoreItem* Item(const char* name) { return catalogue()->GetByName(name); }
  std::vector<Korvanta::RenderOptions> Options() { return gc()->storeFlow.storeRenderOptions; }
};
}  // namespace

TEST_F(StoreFlow, OpeningRendersEveryCardFromTheCatalogue) {
  settings.SetInt("_totalGems", 250);
  Launch();
  OpenStore();
  auto options = Options();
  ASSERT_EQ(options.size(), 10u);
  auto flags = [&](int i) {
    const auto& o = options[static_cast<size_t>(i)];
    return *o.Get("isBought") + "," + *o.Get("isAvailable") + "," + *o.Get("isSelected") + "," + *o.Get("isUnlocked");
  };
  EXPECT_EQ(flags(0), "true,true,true,false");
  EXPECT_EQ(flags(1), "false,true,false,false");   // 100
  EXPECT_EQ(flags(2), "false,true,false,false");   // 250: exactly the balance
  EXPECT_EQ(flags(4), "false,false,false,false");  // 400
  EXPECT_EQ(options[0].entries().front().first, "isBought");
  EXPECT_TRUE(gc()->store->GetItems()[0]->isSelected);
}

TEST_F(StoreFlow, BuyingWithExactlyThePriceMakesThePlaneFlownAtTheClose) {
  settings.SetInt("_totalGems", 250);
  Launch();
  OpenStore();
  ASSERT_TRUE(Press(Card(2)));
  ASSERT_TRUE(Shown("Store/Buttons/BuyButton"));
  auto* burst = At("Store/3DItem/Burst")->GetComponent<Korvanta::Content::Burst>();
  EXPECT_EQ(burst->plays(), 0);
  ASSERT_TRUE(Press("Store/Buttons/BuyButton"));
  EXPECT_EQ(burst->plays(), 1) << "the purchase bursts from the plane";
  EXPECT_EQ(settings.GetInt("_totalGems", -1), 0);
  EXPECT_EQ(TextAt("Canvas/TopPanel/Gems/Text"), "0");
  EXPECT_TRUE(Item("2")->isBought);
  EXPECT_TRUE(Item("2")->isInUse);
  for (const char* other : {"0", "1", "3", "9"}) EXPECT_FALSE(Item(other)->isInUse) << other;
  EXPECT_EQ(settings.GetInt("0-isInUse", -1), 0);
  // Every plane with a price shows as not available now.
  auto options = Options();
  EXPECT_EQ(*options[1].Get("isAvailable"), "false");
  EXPECT_EQ(*options[2].Get("isSelected"), "true");
  EXPECT_EQ(gc()->storeFlow.currentPlane->name(), "Plane0(Clone)") << "the flown plane changes at the close";
  ASSERT_TRUE(Press("Store/CloseButton"));
  EXPECT_EQ(gc()->storeFlow.currentPlane->name(), "Plane2(Clone)");
  EXPECT_TRUE(Shown("Canvas/MainMenu")) << "back to the menu";

  // The next run flies it from the start.
  gc()->Restart();
  Frames(2);
  EXPECT_EQ(gc()->storeFlow.currentPlane->name(), "Plane2(Clone)");
}

TEST_F(StoreFlow, OneGemShortBuysNothing) {
  settings.SetInt("_totalGems", 99);
  Launch();
  OpenStore();
  ASSERT_TRUE(Press(Card(1)));
  EXPECT_FALSE(At("Store/Buttons/BuyButton")->GetComponent<Engine::Ui::Button>()->IsInteractable());
  gc()->storeFlow.Purchase(gc()->store->GetItems()[1]);  // even if asked
  EXPECT_EQ(settings.GetInt("_totalGems", -1), 99);
  EXPECT_FALSE(Item("1")->isBought);
  EXPECT_EQ(settings.GetInt("1-isBought", -1), -1);
}

// Two copies of the game on one save (two windows, or two tabs of the page): what the other spent
// meanwhile is not spent again by this one, whose balance on screen is from before; whether the
// store reads the change at the press, or took it in already (the page shown again while the
// store was open) without the screens showing it.
TEST_F(StoreFlow, GemsSpentByAnotherCopyOfTheGameAreNotSpentAgain) {
  for (bool takenInBefore : {false, true}) {
    SCOPED_TRACE(takenInBefore ? "taken in before the press" : "read at the press");
    TempDir dir{"krv-store"};
    const std::string path = dir.File("settings.db");
    auto mine = Engine::OpenSettings(path, Korvanta::StoredKeys::MergeRuleFor);
    mine->SetInt("_totalGems", 500);
    store = mine.get();
    Launch();
    OpenStore();
    {
      // The other copy buys the plane of 250 gems.
      auto theirs = Engine::OpenSettings(path, Korvanta::StoredKeys::MergeRuleFor);
      theirs->SetInt("_totalGems", theirs->GetInt("_totalGems", 0) - 250);
      theirs->SetInt("2-isBought", 1);
    }
    if (takenInBefore) {
      ASSERT_TRUE(mine->Reload());
    }
    EXPECT_EQ(TextAt("Canvas/TopPanel/Gems/Text"), "500") << "this copy has not shown it yet";
    ASSERT_TRUE(Press(Card(4)));  // 400 gems: affordable by the balance this copy shows
    ASSERT_TRUE(Press("Store/Buttons/BuyButton"));
    EXPECT_FALSE(Item("4")->isBought);
    EXPECT_EQ(mine->GetInt("_totalGems", -1), 250);
    EXPECT_EQ(TextAt("Canvas/TopPanel/Gems/Text"), "250");
    EXPECT_TRUE(Item("2")->isBought) << "what the other copy bought shows";
    EXPECT_EQ(*Options()[4].Get("isAvailable"), "false");
    // What the stored balance still pays for is bought from it.
    ASSERT_TRUE(Press(Card(1)));  // 100 gems
    ASSERT_TRUE(Press("Store/Buttons/BuyButton"));
    EXPECT_TRUE(Item("1")->isBought);
    EXPECT_EQ(mine->GetInt("_totalGems", -1), 150);
    world.reset();  // before the store it writes to
  }
}

// The price and the plane it buys are one write: a game killed between two would have spent the
// gems on nothing, and another copy of the game could read the one without the other.
TEST_F(StoreFlow, ThePriceAndThePlaneItBuysAreStoredInOneWrite) {
  TempDir dir{"krv-store"};
  std::vector<std::string> writes;
  Engine::SqliteSettings::Options options;
  options.merge = Korvanta::StoredKeys::MergeRuleFor;
  options.trace = [&writes](const std::string& line) { writes.push_back(line); };
  auto file = std::make_unique<Engine::SqliteSettings>(dir.File("settings.db"), options);
  file->SetInt("_totalGems", 250);
  store = file.get();
  Launch();
  OpenStore();
  ASSERT_TRUE(Press(Card(1)));
  writes.clear();
  ASSERT_TRUE(Press("Store/Buttons/BuyButton"));
  ASSERT_TRUE(Item("1")->isBought);
  EXPECT_EQ(file->GetInt("_totalGems", -1), 150);
  std::string all;
  int both = 0;
  for (const std::string& line : writes) {
    all += line + "\n";
    both += line.find("_totalGems") != std::string::npos && line.find("1-isBought") != std::string::npos;
  }
  EXPECT_EQ(both, 1) << all;
  world.reset();  // before the store it writes to
}

TEST_F(StoreFlow, TheWatchAdPlaneAndThePlaneInUseAreStoredInOneWrite) {
  TempDir dir{"krv-store"};
  std::vector<std::string> writes;
  Engine::SqliteSettings::Options options;
  options.merge = Korvanta::StoredKeys::MergeRuleFor;
  options.trace = [&writes](const std::string& line) { writes.push_back(line); };
  auto file = std::make_unique<Engine::SqliteSettings>(dir.File("settings.db"), options);
  store = file.get();
  Launch();
  OpenStore();
  ASSERT_TRUE(Press(Card(5)));
  writes.clear();
  ASSERT_TRUE(Press("Store/Buttons/AdButton"));
  ASSERT_TRUE(Item("5")->isInUse);
  std::string all;
  int both = 0;
  for (const std::string& line : writes) {
    all += line + "\n";
    both += line.find("5-isBought") != std::string::npos && line.find("5-isInUse") != std::string::npos;
  }
  EXPECT_EQ(both, 1) << all;
  world.reset();  // before the store it writes to
}

TEST_F(StoreFlow, TheWatchAdPlaneIsGrantedOnRequestAndNoOtherIs) {
  Launch();
  OpenStore();
  ASSERT_TRUE(Press(Card(5)));
  ASSERT_TRUE(Shown("Store/Buttons/AdButton"));
  int shown = network->counters().rewardedShown;
  ASSERT_TRUE(Press("Store/Buttons/AdButton"));
  EXPECT_TRUE(Item("5")->isBought);
  EXPECT_TRUE(Item("5")->isInUse);
  EXPECT_EQ(network->counters().rewardedShown, shown) << "granted at once, with no advertisement";
  gc()->storeFlow.GrantWatchAd(gc()->store->GetItems()[7]);
  EXPECT_FALSE(Item("7")->isBought);
}

TEST_F(StoreFlow, ClosingWithoutAChangeFliesTheSamePlaneAfresh) {
  Launch();
  OpenStore();
  Engine::Weak<Engine::GameObject> before(gc()->storeFlow.currentPlane);  // the old plane may be freed by now
  ASSERT_TRUE(before);
  ASSERT_TRUE(Press("Store/CloseButton"));
  EXPECT_TRUE(!before || before->isDestroyed() || Engine::Ui::FindByPath(*world, before->Path()) != before.get());
  EXPECT_NE(gc()->storeFlow.currentPlane, before.get());
  EXPECT_EQ(gc()->storeFlow.currentPlane->name(), "Plane0(Clone)");
}

TEST_F(StoreFlow, SelectingAPlaneGivenByAChallengeClearsItsBadge) {
  settings.SetInt("3-isBought", 1);
  settings.SetInt("3-isUnlocked", 1);
  Launch();
  OpenStore();
  EXPECT_EQ(*Options()[3].Get("isUnlocked"), "true");
  EXPECT_TRUE(Shown("Store/Items/Item4/LockIcon"));
  auto* burst = At("Store/3DItem/Burst")->GetComponent<Korvanta::Content::Burst>();
  const int before = burst->plays();
  ASSERT_TRUE(Press(Card(3)));
  EXPECT_EQ(burst->plays(), before + 1) << "the won plane, first seen, bursts";
  EXPECT_FALSE(Item("3")->isUnlocked);
  EXPECT_EQ(settings.GetInt("3-isUnlocked", -1), 0);
  EXPECT_TRUE(Item("3")->isInUse);
  ASSERT_TRUE(Press("Store/CloseButton"));
  gc()->Restart();  // the menu's badge is worked out at each start-up
  Frames(2);
  EXPECT_FALSE(Shown("Canvas/MainMenu/Store/LockIcon"));
  OpenStore();
  EXPECT_EQ(*Options()[3].Get("isUnlocked"), "false");
}

TEST_F(StoreFlow, TwoPlanesStoredInUseLeaveOnlyTheOneFlownInUse) {
  // A session that played from the defaults merged into the file: it flew the starting plane,
  // the file had plane 5.
  settings.SetInt("5-isBought", 1);
  settings.SetInt("5-isInUse", 1);
  settings.SetInt("0-isInUse", 1);
  Launch();
  EXPECT_EQ(gc()->storeFlow.currentPlane->name(), "Plane5(Clone)");
  EXPECT_TRUE(Item("5")->isInUse);
  EXPECT_FALSE(Item("0")->isInUse);
  EXPECT_EQ(settings.GetInt("0-isInUse", -1), 0);
  OpenStore();
  int selected = 0;
  for (const auto& o : Options()) selected += *o.Get("isSelected") == "true";
  EXPECT_EQ(selected, 1);
}
