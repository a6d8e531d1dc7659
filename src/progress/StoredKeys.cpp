#include "progress/StoredKeys.h"

#include "progress/EconomyManager.h"
#include "progress/StoreItem.h"

namespace Korvanta::StoredKeys {

namespace {

bool EndsWith(std::string_view key, std::string_view suffix) {
  return key.size() >= suffix.size() && key.substr(key.size() - suffix.size()) == suffix;
}

struct Exact {
  const char* key;
  MergeRule rule;
};

// The keys of EconomyManager, each with its rule.
constexpr Exact kProgress[] = {
    {EconomyManager::kHighScoreKey, MergeRule::Larger()},
    {EconomyManager::kLevelKey, MergeRule::Larger()},
    {EconomyManager::kTotalMilesKey, MergeRule::Larger()},
    {EconomyManager::kCurrentLevelMilesKey, MergeRule::Larger()},
    {EconomyManager::kTotalGemsKey, MergeRule::AddChange(0)},
    {kNoAdsKey, MergeRule::Larger()},
};

}  // namespace

MergeRule MergeRuleFor(std::string_view key) {
  for (const auto& exact : kProgress)
    if (key == exact.key) return exact.rule;
  // A plane's flags: bought and unlocked only grow; the plane in use is a preference.
  if (EndsWith(key, StoreItem::kBoughtSuffix) || EndsWith(key, StoreItem::kUnlockedSuffix)) return MergeRule::Larger();
  if (EndsWith(key, kStageHighScoreSuffix)) return MergeRule::Larger();
  return MergeRule::Latest();
}

}  // namespace Korvanta::StoredKeys
