// The game's table of stored keys: every key a session really stores is in it with the type it
// is stored as, and each key is merged into a settings file that could not be read at start so
// that no stored progress is lowered and what a session earned is kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <variant>

#include "app/AutopilotRuns.h"
#include "app/Boot.h"
#include "app/Options.h"
#include "app/RunReport.h"
#include "core/MemorySettings.h"
#include "engine/World.h"
#include "engine/services/DebugLog.h"
#include "engine/services/Services.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTree.h"
#include "progress/StoreItem.h"
#include "stored/StoredKeys.h"

using Engine::MergeRule;
using Engine::SettingsStore;
using Korvanta::StoreItem;
using Korvanta::StoredKeys::Find;
using Korvanta::StoredKeys::MergeRuleFor;
using Kind = Engine::MergeRule::Kind;

namespace {

Engine::SettingsStore::Type TypeOf(const Engine::MemorySettings::Value& value) {
  if (std::holds_alternative<int>(value)) return Engine::SettingsStore::Type::Int;
  if (std::holds_alternative<float>(value)) return Engine::SettingsStore::Type::Float;
  return Engine::SettingsStore::Type::String;
}

}  // namespace

// Seeded sessions of every scene a player reaches, the autopilot playing the runs with their
// offers, chests and store visits; whatever ends up in the store must be in the table, as its type.
TEST(StoredKeys, EveryKeyASessionStoresIsInTheTableAsItsType) {
  Engine::Debug::Capture quiet;
  Korvanta::App::Options options;
  options.headless = true;  // a memory store: the session starts as a fresh installation
  options.seed = 7;
  options.configPath = KRV_SHIPPED_CONFIG;  // the ads and their offers run as shipped
  auto game = Korvanta::App::Boot(options);
  ASSERT_NE(game, nullptr);
  auto* store = dynamic_cast<Engine::MemorySettings*>(game->settings.get());
  ASSERT_NE(store, nullptr);
  Korvanta::App::PlayOptions play;
  play.skill = 0.7f;
  play.runs = 6;
  play.seed = 7;
  Engine::World& world = *game->world;
  // The settings popup first (the autopilot never opens it), then the runs.
  world.StepFrames(5);
  for (const char* button :
       {"ButtonSettings", "SettingsOpen/Drag/More", "SettingsOpen/Shake", "SettingsOpen/NoAds", "ButtonSettings"}) {
    auto* go = Engine::Ui::FindByPath(world, std::string("Canvas/MainMenu/Settings/") + button);
    ASSERT_NE(go, nullptr) << button;
    ASSERT_TRUE(Engine::Ui::EventSystem::PressCenterOf(go)) << button;
    world.StepFrames(1);
  }
  Korvanta::App::PlayRuns(world, play);
  for (const char* scene : {"StageSelect", "Demo"}) {
    world.LoadScene(scene);
    world.StepFrames(30);
  }

  std::set<std::string> stored;
  for (const auto& [key, value] : store->values()) {
    stored.insert(key);
    const auto* entry = Find(key);
    if (!entry) {
      ADD_FAILURE() << "\"" << key << "\" is stored but not in the table";
      continue;
    }
    EXPECT_EQ(TypeOf(value), entry->type) << key;
  }
  // The session reached what it should have, or the check above says little.
  for (const char* key : {"_highScore", "_totalGems", "_totalMiles", "_level", "_currentLevelMiles", "0-isBought",
                          "0-isInUse", "interstitialCounter", "volume", "SoundVolume", "hasRolled", "CurrentStage",
                          "dragSensitivity", "reducedShake", "noAds"})
    EXPECT_TRUE(stored.count(key)) << key << " was never stored";
}

// A hand-edited save, or years of play, can put any 32-bit value under a key. Each stored integer
// at either limit: a run is played to its end, nothing goes wrong (the sanitizer build checks
// every sum), and what is stored stays a value the game can reach; a level whose distance is
// at the limit is complete.
TEST(StoredKeys, EveryStoredIntegerAtItsLimitsPlaysARunToItsEnd) {
  Engine::Debug::Capture quiet;
  for (const auto* entry : Korvanta::StoredKeys::All()) {
    if (entry->type != SettingsStore::Type::Int || entry->family == Korvanta::StoredKeys::Family::Stage) continue;
    const std::string key = entry->family == Korvanta::StoredKeys::Family::Plane ? entry->For("0") : entry->name;
    for (int limit : {INT_MIN, INT_MAX}) {
      SCOPED_TRACE(key + " = " + std::to_string(limit));
      Korvanta::App::Options options;
      options.headless = true;
      options.seed = 3;
      auto game = Korvanta::App::Boot(options);
      ASSERT_NE(game, nullptr);
      game->settings->SetInt(key, limit);
      Engine::World& world = *game->world;
      world.LoadSceneNow(world.activeSceneName());  // read as a launch reads it
      Korvanta::App::PlayOptions play;
      play.skill = 0.2f;
      play.runs = 1;
      play.seed = 3;
      Korvanta::App::RunReport report;
      auto summary = Korvanta::App::PlayRuns(world, play, [&](const Korvanta::App::RunReport& r) { report = r; });
      ASSERT_EQ(summary.runs, 1);
      EXPECT_FALSE(report.stuck);
      for (const char* progress : {"_highScore", "_totalGems", "_totalMiles", "_currentLevelMiles"})
        EXPECT_GE(game->settings->GetInt(progress, 0), key == progress ? std::min(limit, 0) : 0) << progress;
      EXPECT_GE(report.levelAfter, 1);
      if (limit == INT_MAX) {
        if (key == "_currentLevelMiles") {
          EXPECT_EQ(report.levelAfter, report.levelBefore + 1) << "the distance is there: the level is complete";
        } else if (key == "_level") {
          EXPECT_EQ(report.levelAfter, INT_MAX);
        } else if (key == "_totalGems") {
          EXPECT_EQ(report.totalGems, INT_MAX);
        }
      }
      Engine::Services::Reset(world);
    }
  }
}

// What players' files hold: a key renamed or retyped would read as absent and lose what it kept.
TEST(StoredKeys, TheTableKeepsTheSavedFilesKeysTypesAndDefaults) {
  using Type = Engine::SettingsStore::Type;
  struct Case {
    const char* key;  // a family's key for plane "7" or stage "Game"
    Type type;
    float fallback;
  };
  const Case cases[] = {
      {"_highScore", Type::Int, 0},
      {"_totalGems", Type::Int, 0},
      {"_totalMiles", Type::Int, 0},
      {"_level", Type::Int, 1},
      {"_currentLevelMiles", Type::Int, 0},
      {"7-isBought", Type::Int, 0},
      {"7-isInUse", Type::Int, 0},
      {"7-isUnlocked", Type::Int, 0},
      {"noAds", Type::Int, 0},
      {"volume", Type::Int, 0},
      {"SoundVolume", Type::Float, 1},
      {"dragSensitivity", Type::Float, 1.0f / 35},
      {"reducedShake", Type::Int, 0},
      {"hasRolled", Type::Int, 0},
      {"CurrentStage", Type::Int, 0},
      {"GameHighScore", Type::Float, 0},
      {"2027-01-02-dailyBest", Type::String, 0},
      {"dailyGhost", Type::Int, 1},
      {"boardPlayer", Type::String, 0},
      {"boardName", Type::String, 0},
      {"2027-01-02-boardSent", Type::Int, -1},
      {"renderScale", Type::Float, 0},
  };
  for (const Case& c : cases) {
    const auto* entry = Find(c.key);
    ASSERT_NE(entry, nullptr) << c.key;
    EXPECT_EQ(entry->type, c.type) << c.key;
    EXPECT_EQ(entry->FloatFallback(), c.fallback) << c.key;
  }
  const auto* counter = Find("interstitialCounter");
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->type, Type::Int);
  EXPECT_FALSE(counter->fallback.has_value()) << "absent, the controller draws 2 or 3";
  EXPECT_EQ(std::size(cases) + 1, Korvanta::StoredKeys::All().size()) << "a key added to the table is added here";
  EXPECT_EQ(Find("something new"), nullptr);
}

TEST(StoredKeys, CountersThatOnlyGrowTakeTheLargerAndSumsAddWhatEachCopyChanged) {
  for (const char* key : {"_highScore", "_level", "noAds"}) EXPECT_EQ(MergeRuleFor(key).kind, Kind::Larger) << key;
  for (const char* key : {"_totalGems", "_totalMiles"}) {
    EXPECT_EQ(MergeRuleFor(key).kind, Kind::AddChange) << key << ": two copies' runs both count";
    EXPECT_EQ(MergeRuleFor(key).start, 0) << key;
  }
  const MergeRule distance = MergeRuleFor("_currentLevelMiles");
  EXPECT_EQ(distance.kind, Kind::AddWithin) << "never carried into another copy's new level";
  EXPECT_STREQ(distance.companion, "_level");
}

TEST(StoredKeys, ADaysBestKeepsItsRecordAndTheLargerScoreWins) {
  using Value = Engine::MemorySettings::Value;
  const auto rule = MergeRuleFor("2027-01-02-dailyBest");
  const Value low{std::string("9 KRVDlow")}, high{std::string("120 KRVDhigh")};
  // Compared as numbers, not as text ("9" sorts after "120").
  EXPECT_EQ(Engine::Merge(rule, nullptr, &low, &high), Engine::StoredValue(high));
  EXPECT_EQ(Engine::Merge(rule, nullptr, &high, &low), Engine::StoredValue(high));
  // Either side absent: the best that exists stays.
  EXPECT_EQ(Engine::Merge(rule, nullptr, &high, nullptr), Engine::StoredValue(high));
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
