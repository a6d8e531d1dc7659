#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/MemorySettings.h"
#include "engine/World.h"
#include "progress/ChallengeManager.h"
#include "progress/StoreManager.h"

using namespace Korvanta;

namespace {
class ChallengeManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world->UseSettings(&settings);
    Engine::World::BuildScope scope(*world);
    auto* go = world->CreateObject("Store");
    store = go->AddComponent<StoreManager>();
    store->storeItems = {StoreItem("0", 0, false, false), StoreItem("score", 0, false, true),
                         StoreItem("level", 0, false, true), StoreItem("both", 0, false, true)};
    challenges = go->AddComponent<ChallengeManager>();
    challenges->scoreChallenges = {{"score", 30}, {"both", 50}};
    challenges->levelChallenges = {{"level", 3}, {"both", 5}, {"missing", 1}};
    store->OnItemUnlocked.AddUnownedListener([this](StoreItem* i) { raised.push_back("unlocked:" + i->name); });
    store->OnItemBought.AddUnownedListener([this](StoreItem* i) { raised.push_back("bought:" + i->name); });
  }
  void TearDown() override { world.reset(); }
  Engine::MemorySettings settings;
  std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();
  StoreManager* store = nullptr;
  ChallengeManager* challenges = nullptr;
  std::vector<std::string> raised;
};
}  // namespace

TEST_F(ChallengeManagerTest, ScoreChallengesGiveThePlaneOnceReached) {
  struct Case {
    int score;
    std::vector<std::string> given;
  };
  // State carries over from case to case: 30 gives "score", 49 gives nothing because that plane is
  // already bought, and 50 gives just "both".
  const Case cases[] = {{29, {}}, {30, {"score"}}, {49, {}}, {50, {"both"}}, {80, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    EXPECT_EQ(challenges->ApplyScoreChallenges(*store, c.score), c.given);
  }
  EXPECT_EQ(raised, (std::vector<std::string>{"unlocked:score", "bought:score", "unlocked:both", "bought:both"}));
  for (const char* name : {"score", "both"}) {
    EXPECT_EQ(settings.GetInt(std::string(name) + "-isBought", 0), 1);
    EXPECT_EQ(settings.GetInt(std::string(name) + "-isUnlocked", 0), 1);
    // The default of -1 tells a key that was never written from one written as 0.
    EXPECT_EQ(settings.GetInt(std::string(name) + "-isInUse", -1), -1) << "a given plane is not put in use";
  }
}

TEST_F(ChallengeManagerTest, LevelChallengesAndAPlaneGivenTwice) {
  EXPECT_EQ(challenges->ApplyLevelChallenges(*store, 2), std::vector<std::string>{});
  // Level 6 meets both level challenges; "both" was already given by its score challenge, so
  // the second finds it bought and does nothing; a challenge naming no plane is passed over.
  EXPECT_EQ(challenges->ApplyScoreChallenges(*store, 50), (std::vector<std::string>{"score", "both"}));
  // Drops the four events of the score step, leaving only those of the level challenges to
  // compare.
  raised.clear();
  EXPECT_EQ(challenges->ApplyLevelChallenges(*store, 6), std::vector<std::string>{"level"});
  EXPECT_EQ(raised, (std::vector<std::string>{"unlocked:level", "bought:level"}));
  // A plane the player bought before its challenge was met is left as it is.
  store->ItemNotUnlocked(store->GetByName("level"));
  // The plane is now bought but not unlocked, and level 9 is past its 3: being bought is enough to
  // pass it over.
  EXPECT_TRUE(challenges->ApplyLevelChallenges(*store, 9).empty());
  EXPECT_FALSE(store->GetByName("level")->isUnlocked);
}
