#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/MemorySettings.h"
#include "core/Settings.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "progress/EconomyManager.h"
#include "stored/StoredKeys.h"

using Engine::MemorySettings;
using Korvanta::EconomyManager;
namespace Settings = Engine::Settings;
namespace StoredKeys = Korvanta::StoredKeys;

namespace {

// Counts the writes of one key, to tell "written again" from "left alone".
class CountingSettings : public Engine::MemorySettings {
 public:
  void SetInt(std::string_view key, int value) override {
    writes.emplace_back(std::string(key), value);
    Engine::MemorySettings::SetInt(key, value);
  }
  [[nodiscard]] std::vector<int> WritesOf(std::string_view key) const {
    std::vector<int> out;
    for (auto& [k, v] : writes)
      if (k == key) out.push_back(v);
    return out;
  }
  std::vector<std::pair<std::string, int>> writes;
};

class EconomyManagerTest : public ::testing::Test {
 protected:
  void TearDown() override { world.reset(); }
  EconomyManager* Create() {
    if (!world) {
      world = std::make_unique<Engine::World>();
      world->UseSettings(&store);
    }
    auto* go = world->CreateObject("Economy");
    return go->AddComponent<EconomyManager>();
  }
  CountingSettings store;
  std::unique_ptr<Engine::World> world;
};

}  // namespace

TEST_F(EconomyManagerTest, FirstLaunchStartsFromDefaults) {
  auto* e = Create();
  EXPECT_EQ(e->GetLevel(), 1);
  EXPECT_EQ(e->GetHighScore(), 0);
  EXPECT_EQ(e->GetTotalGems(), 0);
  EXPECT_EQ(e->GetTotalMiles(), 0);
  EXPECT_EQ(e->GetCurrentLevelMiles(), 0);
  EXPECT_EQ(e->GetScore(), 0);
  EXPECT_EQ(e->GetGems(), 0);
  EXPECT_FALSE(e->HasNewBest());
  EXPECT_TRUE(store.writes.empty());  // reading writes nothing
  EXPECT_EQ(EconomyManager::instance(*world).get(), e);
}

TEST_F(EconomyManagerTest, HighScoreIsWrittenForEveryPointBeyondTheOldBest) {
  store.MemorySettings::SetInt("_highScore", 10);
  auto* e = Create();
  for (int i = 0; i < 10; ++i) e->AddScore();
  EXPECT_FALSE(e->HasNewBest());  // equal is not beaten
  EXPECT_TRUE(store.WritesOf("_highScore").empty());
  e->AddScore();
  EXPECT_TRUE(e->HasNewBest());
  e->AddScore();
  e->AddScore();
  EXPECT_EQ(store.WritesOf("_highScore"), (std::vector<int>{11, 12, 13}));
  EXPECT_EQ(e->GetHighScore(), 13);
  EXPECT_EQ(store.GetInt("_highScore", 0), 13);
}

TEST_F(EconomyManagerTest, LastingValuesAreStoredAtOnce) {
  auto* e = Create();
  e->AddToTotalGems(25);
  e->RemoveFromtotalGems(40);  // callers check the balance; should one not, it stops at 0
  e->AddToTotalMiles(7);
  e->AddCurrentLevelMiles(5);
  e->AddLevel();
  EXPECT_EQ(store.GetInt("_totalGems", 0), 0);
  EXPECT_EQ(store.GetInt("_totalMiles", 0), 7);
  EXPECT_EQ(store.GetInt("_currentLevelMiles", 0), 5);
  EXPECT_EQ(store.GetInt("_level", 0), 2);
  e->ResetCurrentLevelMiles();
  e->ResetCurrentLevelMiles();  // written even when already 0
  EXPECT_EQ(store.WritesOf("_currentLevelMiles"), (std::vector<int>{5, 0, 0}));
}

TEST_F(EconomyManagerTest, RunValuesAreNeverStored) {
  auto* e = Create();
  e->AddGems();
  // The call without an argument adds one gem, so the two calls make 1 + 4 = 5, and adding the
  // count to itself makes 10.
  e->AddGems(4);
  e->AddMiles(9);
  EXPECT_EQ(e->GetGems(), 5);
  EXPECT_EQ(e->GetMiles(), 9);
  e->AddGems(e->GetGems());  // doubling
  EXPECT_EQ(e->GetGems(), 10);
  EXPECT_TRUE(store.writes.empty());
}

TEST_F(EconomyManagerTest, DoublingNoGemsLeavesNone) {
  auto* e = Create();
  // An explicit 0 must add nothing, unlike the call without an argument.
  e->AddGems(e->GetGems());
  EXPECT_EQ(e->GetGems(), 0);
}

TEST_F(EconomyManagerTest, ANewRecordAfterARestartKeepsOnlyLastingValues) {
  auto* e = Create();
  e->AddScore();
  e->AddScore();
  e->AddGems(3);
  e->AddMiles(2);
  e->AddToTotalGems(3);
  e->AddLevel();
  world->Destroy(e->gameObject());
  world->StepFrames(1);
  EXPECT_EQ(EconomyManager::instance(*world).get(), nullptr);
  world.reset();  // the scene goes away with its record
  auto* next = Create();
  EXPECT_EQ(next->GetScore(), 0);
  EXPECT_EQ(next->GetGems(), 0);
  EXPECT_EQ(next->GetMiles(), 0);
  EXPECT_FALSE(next->HasNewBest());
  EXPECT_EQ(next->GetHighScore(), 2);
  EXPECT_EQ(next->GetTotalGems(), 3);
  EXPECT_EQ(next->GetLevel(), 2);
  EXPECT_EQ(EconomyManager::instance(*world).get(), next);
}

TEST_F(EconomyManagerTest, ValuesOfAnotherTypeReadAsAbsent) {
  store.SetString("_level", "seven");
  // A float is not cut down to 3; a value of the wrong type gives the same default as no value.
  store.SetFloat("_totalGems", 3.5f);
  auto* e = Create();
  EXPECT_EQ(e->GetLevel(), 1);
  EXPECT_EQ(e->GetTotalGems(), 0);
}

TEST_F(EconomyManagerTest, DamagedStoredValuesReadAsTheNearestReachableOne) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  struct Case {
    const char* key;
    int (EconomyManager::*get)() const;  // how the game reads it
    int stored, read;
  };
  const Case cases[] = {
      {"_totalGems", &EconomyManager::GetTotalGems, -5, 0},
      {"_totalGems", &EconomyManager::GetTotalGems, kMin, 0},
      {"_totalGems", &EconomyManager::GetTotalGems, kMax, kMax},
      {"_level", &EconomyManager::GetLevel, 0, 1},
      {"_level", &EconomyManager::GetLevel, -3, 1},
      {"_level", &EconomyManager::GetLevel, kMax, kMax},
      {"_highScore", &EconomyManager::GetHighScore, -1, 0},
      {"_highScore", &EconomyManager::GetHighScore, 393, 393},
      {"_totalMiles", &EconomyManager::GetTotalMiles, kMin, 0},
      {"_currentLevelMiles", &EconomyManager::GetCurrentLevelMiles, -7, 0},
  };
  for (const Case& c : cases) {
    store.MemorySettings::SetInt(c.key, c.stored);
    auto* e = Create();
    const int read = (e->*c.get)();
    EXPECT_EQ(read, c.read) << c.key << " stored as " << c.stored;
    const StoredKeys::Key* key = StoredKeys::Find(c.key);
    ASSERT_NE(key, nullptr) << c.key;
    EXPECT_EQ(EconomyManager::ReadStored(store, *key), c.read) << c.key << " stored as " << c.stored;
    EXPECT_TRUE(store.writes.empty()) << "reading " << c.key << " wrote";
    world.reset();
    store.Clear();
  }
}

TEST_F(EconomyManagerTest, SumsStopAtTheLimitInsteadOfWrapping) {
  constexpr int kMax = std::numeric_limits<int>::max();
  store.MemorySettings::SetInt("_totalGems", 2147483640);
  store.MemorySettings::SetInt("_totalMiles", kMax - 1);
  store.MemorySettings::SetInt("_currentLevelMiles", kMax);
  store.MemorySettings::SetInt("_level", kMax);
  store.MemorySettings::SetInt("_highScore", 10);
  auto* e = Create();
  e->_scoreValue = kMax - 1;
  e->AddToTotalGems(367);  // a run's gems
  e->AddToTotalMiles(50);
  e->AddCurrentLevelMiles(50);
  e->AddLevel();
  e->AddScore();
  e->AddScore();
  e->AddGems(kMax);
  e->AddGems(e->GetGems());  // doubling
  e->AddMiles(kMax);
  e->AddMiles(1);
  EXPECT_EQ(store.GetInt("_totalGems", 0), kMax);
  EXPECT_EQ(store.GetInt("_totalMiles", 0), kMax);
  EXPECT_EQ(store.GetInt("_currentLevelMiles", 0), kMax);
  EXPECT_EQ(store.GetInt("_level", 0), kMax);
  EXPECT_EQ(e->GetScore(), kMax);
  EXPECT_EQ(store.WritesOf("_highScore"), (std::vector<int>{kMax}));
  EXPECT_EQ(e->GetGems(), kMax);
  EXPECT_EQ(e->GetMiles(), kMax);
  for (auto& [key, value] : store.writes) EXPECT_GE(value, 0) << key;
}

// The page writes in its tab's turn, a moment after the change, and the merge with another tab's
// gems, distance or level lands in the store then: every change must start from what the store
// shows at that moment, not from what the record read back when it last wrote.
TEST_F(EconomyManagerTest, EachChangeStartsFromWhatTheStoreShowsNow) {
  auto* e = Create();
  e->AddToTotalGems(10);
  e->AddToTotalMiles(100);
  e->AddCurrentLevelMiles(40);
  // Another tab's merge arrives after these writes.
  store.SetInt(StoredKeys::kTotalGems.name, 35);
  store.SetInt(StoredKeys::kTotalMiles.name, 250);
  store.SetInt(StoredKeys::kLevel.name, 3);
  store.SetInt(StoredKeys::kCurrentLevelMiles.name, 70);
  e->AddToTotalGems(5);
  EXPECT_EQ(store.GetInt(StoredKeys::kTotalGems.name, 0), 40);
  e->RemoveFromtotalGems(15);
  EXPECT_EQ(store.GetInt(StoredKeys::kTotalGems.name, 0), 25);
  e->AddToTotalMiles(10);
  EXPECT_EQ(store.GetInt(StoredKeys::kTotalMiles.name, 0), 260);
  e->AddCurrentLevelMiles(5);
  EXPECT_EQ(store.GetInt(StoredKeys::kCurrentLevelMiles.name, 0), 75);
  e->CompleteLevel();
  EXPECT_EQ(store.GetInt(StoredKeys::kLevel.name, 0), 4);
  store.SetInt(StoredKeys::kLevel.name, 6);
  e->AddLevel();
  EXPECT_EQ(store.GetInt(StoredKeys::kLevel.name, 0), 7);
}
