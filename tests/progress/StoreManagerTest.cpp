#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/MemorySettings.h"
#include "engine/World.h"
#include "progress/StoreManager.h"

using namespace Korvanta;

namespace {
class StoreManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { world->UseSettings(&settings); }
  void TearDown() override { world.reset(); }
  StoreManager* Make(std::vector<StoreItem> items) {
    Engine::World::BuildScope scope(*world);
    auto* store = world->CreateObject("Store")->AddComponent<StoreManager>();
    store->storeItems = std::move(items);
    return store;
  }
  // Every raise of the four events, as "event:name".
  void Record(StoreManager* store) {
    std::vector<std::string>* log = &raised;
    auto on = [log](StoreItemEvent& e, const char* what) {
      e.AddUnownedListener([log, what](StoreItem* item) { log->push_back(std::string(what) + ":" + item->name); });
    };
    on(store->OnItemBought, "bought");
    on(store->OnItemInUse, "inUse");
    on(store->OnItemNotInUse, "notInUse");
    on(store->OnItemUnlocked, "unlocked");
  }
  Engine::MemorySettings settings;
  std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();
  std::vector<std::string> raised;
};
}  // namespace

TEST_F(StoreManagerTest, FlagsReadTrueOnlyForAStoredOne) {
  struct Case {
    const char* key;
    int stored;  // -1: absent
    bool expected;
  };
  // Only exactly 1 counts as set: 2, 7 and -5 read false, just like 0 and a missing key.
  const Case cases[] = {{"a-isBought", 1, true},   {"a-isBought", 2, false},  {"a-isBought", 0, false},
                        {"a-isBought", -1, false}, {"a-isInUse", 1, true},    {"a-isInUse", -5, false},
                        {"a-isUnlocked", 1, true}, {"a-isUnlocked", 7, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.stored));
    // Without this, a flag stored by an earlier case would still be set and break the check on the
    // other flags.
    settings.Clear();
    if (c.stored != -1) settings.SetInt(c.key, c.stored);
    auto* store = Make({StoreItem("a", 10, false, false)});
    const StoreItem& a = store->storeItems[0];
    // The end of the key picks which flag to look at.
    bool read = std::string(c.key).ends_with("isBought")  ? a.isBought
                : std::string(c.key).ends_with("isInUse") ? a.isInUse
                                                          : a.isUnlocked;
    EXPECT_EQ(read, c.expected);
    // The flags add up as 0 or 1 each, so a sum of 1 together with the check above means the other
    // two are false.
    EXPECT_EQ(a.isBought + a.isInUse + a.isUnlocked, c.expected ? 1 : 0) << "the other flags stay false";
  }
  settings.SetString("a-isBought", "1");  // not an integer: false as well
  EXPECT_FALSE(Make({StoreItem("a", 10, false, false)})->storeItems[0].isBought);
}

TEST_F(StoreManagerTest, OperationsWriteAtOnceAndRaiseTheirEvent) {
  auto* store = Make({StoreItem("0", 0, false, false), StoreItem("1", 50, false, false)});
  Record(store);
  StoreItem* one = store->GetByName("1");
  store->ItemBought(one);
  store->ItemInUse(one);
  store->ItemNotInUse(store->GetByName("0"));  // not in use: written and raised all the same
  store->ItemUnlocked(one);
  store->ItemNotUnlocked(one);  // raises nothing
  EXPECT_EQ(raised, (std::vector<std::string>{"bought:1", "inUse:1", "notInUse:0", "unlocked:1"}));
  // Reading with a default of -1 makes a missing key differ from a stored 0, which matters for the
  // two zeros below.
  EXPECT_EQ(settings.GetInt("1-isBought", -1), 1);
  EXPECT_EQ(settings.GetInt("1-isInUse", -1), 1);
  EXPECT_EQ(settings.GetInt("0-isInUse", -1), 0);
  // Unlocking stored 1 and the later call put 0 over it, so the last operation decides.
  EXPECT_EQ(settings.GetInt("1-isUnlocked", -1), 0);
  EXPECT_TRUE(one->isBought);
  EXPECT_FALSE(one->isUnlocked);

  // The next scene load reads the flags back.
  auto* again = Make({StoreItem("0", 0, false, false), StoreItem("1", 50, false, false)});
  // The new items are built without any flags, so a true here can only come from the settings.
  EXPECT_TRUE(again->GetByName("1")->isBought);
  EXPECT_TRUE(again->GetByName("1")->isInUse);
  EXPECT_FALSE(again->GetByName("0")->isBought);
}

TEST_F(StoreManagerTest, GetByNameFindsTheFirstExactMatch) {
  auto* store =
      Make({StoreItem("a", 1, false, false), StoreItem("b", 2, false, false), StoreItem("a", 3, false, false)});
  ASSERT_NE(store->GetByName("a"), nullptr);
  // Prices tell the two items named "a" apart: 1 is the first, 3 the second.
  EXPECT_EQ(store->GetByName("a")->price, 1);
  EXPECT_EQ(store->GetByName("b")->price, 2);
  // Case and trailing spaces count, and an empty name finds nothing here; each miss gives null.
  EXPECT_EQ(store->GetByName("A"), nullptr);
  EXPECT_EQ(store->GetByName(""), nullptr);
  EXPECT_EQ(store->GetByName("a "), nullptr);
  // A name the catalogue lacks gives null, and the operations pass over it.
  Record(store);
  // The failed lookup passes null straight into the operation, which must neither crash nor raise
  // an event.
  store->ItemBought(store->GetByName("zz"));
  store->ItemNotUnlocked(nullptr);
  EXPECT_TRUE(raised.empty());
}
