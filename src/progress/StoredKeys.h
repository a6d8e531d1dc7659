#pragma once
// The game's stored keys that hold progress, and how each is merged when the settings store
// could not be read at start (locked by another program, unreadable) and the session played
// from the defaults: once the store can be read, nothing it held is lowered and what this
// session earned is kept (the rule itself: core/SettingsMerge.h; docs/settings.md).
//   the larger value     counters that only grow: high score, level, miles, distance towards the
//                        next level, a stage's high score, a bought or unlocked plane, no ads
//   add what changed     the gem balance: what is stored plus what this session earned minus
//                        what it spent, counted from the balance's start of 0
//   this session's value every other key (preferences: sound, drag sensitivity, camera shake,
//                        the stage shown, the plane flown, the pacing of interstitial ads)

#include <string_view>

#include "core/SettingsMerge.h"

namespace Korvanta::StoredKeys {

// A bought plane, a purchase of no ads, are kept where either side has them; so is a plane's
// "new" badge (a badge seen in one session may come back: nothing is lost).
inline constexpr const char* kNoAdsKey = "noAds";                  // AdsManager::kNoAdsKey
inline constexpr const char* kStageHighScoreSuffix = "HighScore";  // KRVStageSelector: <scene>HighScore

MergeRule MergeRuleFor(std::string_view key);

}  // namespace Korvanta::StoredKeys
