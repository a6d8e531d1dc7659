// The game's table of stored keys: how each is merged into a settings file that could not be
// read at start, so that no stored progress is lowered and what a session earned is kept.

#include <gtest/gtest.h>

#include "progress/EconomyManager.h"
#include "progress/StoreItem.h"
#include "progress/StoredKeys.h"

using Korvanta::EconomyManager;
using Korvanta::MergeRule;
using Korvanta::StoreItem;
using Korvanta::StoredKeys::MergeRuleFor;
using Kind = MergeRule::Kind;

TEST(StoredKeys, CountersThatOnlyGrowTakeTheLargerAndTheGemBalanceAddsWhatChanged) {
  for (const char* key : {EconomyManager::kHighScoreKey, EconomyManager::kLevelKey, EconomyManager::kTotalMilesKey,
                          EconomyManager::kCurrentLevelMilesKey, Korvanta::StoredKeys::kNoAdsKey})
    EXPECT_EQ(MergeRuleFor(key).kind, Kind::Larger) << key;
  EXPECT_EQ(MergeRuleFor(EconomyManager::kTotalGemsKey).kind, Kind::AddChange);
  EXPECT_EQ(MergeRuleFor(EconomyManager::kTotalGemsKey).start, 0) << "the balance the game starts from";
}

TEST(StoredKeys, APlaneBoughtOrUnlockedStaysSoAndThePlaneInUseIsAPreference) {
  StoreItem plane("7", 100, false, false);
  EXPECT_EQ(MergeRuleFor(plane.BoughtKey()).kind, Kind::Larger);
  EXPECT_EQ(MergeRuleFor(plane.UnlockedKey()).kind, Kind::Larger);
  EXPECT_EQ(MergeRuleFor(plane.InUseKey()).kind, Kind::Latest);
  EXPECT_EQ(MergeRuleFor("Stage1HighScore").kind, Kind::Larger) << "a stage's best";
}

TEST(StoredKeys, PreferencesAndAnyOtherKeyKeepThisSessionsValue) {
  for (const char* key : {"SoundVolume", "volume", "dragSensitivity", "reducedShake", "CurrentStage",
                          "interstitialCounter", "something new", ""})
    EXPECT_EQ(MergeRuleFor(key).kind, Kind::Latest) << key;
}
