#include "stored/StoredKeys.h"

namespace Korvanta::StoredKeys {

namespace {

constexpr const Key* kAll[] = {
    &kHighScore,    &kTotalGems,      &kTotalMiles,      &kLevel,        &kCurrentLevelMiles,
    &kPlaneBought,  &kPlaneInUse,     &kPlaneUnlocked,   &kNoAds,        &kInterstitialCounter,
    &kVolume,       &kSoundVolume,    &kDragSensitivity, &kReducedShake, &kHasRolled,
    &kCurrentStage, &kStageHighScore, &kDailyBest,       &kDailyGhost,   &kBoardPlayer,
    &kBoardName,    &kBoardSent,      &kRenderScale};

bool EndsWith(std::string_view key, std::string_view suffix) {
  // The size is compared first, since the unsigned subtraction would wrap for a key shorter than
  // the suffix.
  return key.size() >= suffix.size() && key.substr(key.size() - suffix.size()) == suffix;
}

}  // namespace

std::span<const Key* const> All() { return kAll; }

const Key* Find(std::string_view key) {
  // Keys of their own before the families, whose endings such a key could share.
  for (const Key* entry : kAll)
    if (entry->family == Family::None && key == entry->name) return entry;
  // "7-isBought" equals no whole name but ends in "-isBought", so it gives kPlaneBought and merges
  // by Larger.
  for (const Key* entry : kAll)
    if (entry->family != Family::None && EndsWith(key, entry->name)) return entry;
  return nullptr;
}

Engine::MergeRule MergeRuleFor(std::string_view key) {
  const Key* entry = Find(key);
  return entry ? entry->rule : Engine::MergeRule::Latest();
}

}  // namespace Korvanta::StoredKeys
