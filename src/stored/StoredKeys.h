#pragma once
// Every key the game keeps in the stored settings, with its type, what a read gives while it is
// absent, the component that writes it, and how it is merged with what the store holds when it
// is written (core/SettingsMerge.h): another copy of the game may have written it meanwhile, or
// the store could not be read at start and the session played from the defaults. Nothing the
// store held is lowered and what each copy earned is kept. The names and types
// are the saved file's format that players' files hold: an entry is never renamed nor retyped.
// docs/settings.md lists the table.
//
// Progress, the ads, the run, the utilities, the content and the app all store something, so the
// table sits below all of them and knows only core/.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/Settings.h"
#include "core/SettingsMerge.h"

namespace Korvanta::StoredKeys {

using Type = Engine::SettingsStore::Type;
using Rule = Engine::MergeRule;

// A key of its own, or one of a family: one key for each plane, each stage or each day, whose
// name comes first ("7-isBought", "GameHighScore", "2027-01-02-dailyBest").
enum class Family { None, Plane, Stage, Day };

struct Key {
  const char* name;  // the key, or what follows the plane's or stage's name
  Type type;         // Int or Float; flags are Int, read as on only for 1
  // What an absent key reads as; none where the owner draws a value instead.
  std::optional<float> fallback;
  const char* owner;
  Engine::MergeRule rule;
  Family family = Family::None;

  // The key of one plane or stage of a family.
  [[nodiscard]] std::string For(std::string_view member) const { return std::string(member) + name; }
  [[nodiscard]] constexpr int IntFallback() const { return static_cast<int>(fallback.value_or(0)); }
  [[nodiscard]] constexpr float FloatFallback() const { return fallback.value_or(0); }
};

// Progress: counters that only grow, and the sums that add what each copy changed (the gem
// balance, the distance of every run).
inline constexpr Key kHighScore{"_highScore", Type::Int, 0, "EconomyManager", Rule::Larger()};
inline constexpr Key kTotalGems{"_totalGems", Type::Int, 0, "EconomyManager", Rule::AddChange(0)};
inline constexpr Key kTotalMiles{"_totalMiles", Type::Int, 0, "EconomyManager", Rule::AddChange(0)};
inline constexpr Key kLevel{"_level", Type::Int, 1, "EconomyManager", Rule::Larger()};
// Distance towards the next level, written with the level at a level-up (back to 0). Two copies
// flying towards the same level add their distances; once one of them reached the next level,
// what the other flew towards the old one is not carried into it.
inline constexpr Key kCurrentLevelMiles{"_currentLevelMiles", Type::Int, 0, "EconomyManager",
                                        Rule::AddWithin(kLevel.name)};

// The planes: bought and unlocked only grow; the plane flown is a preference.
inline constexpr Key kPlaneBought{"-isBought", Type::Int, 0, "StoreManager", Rule::Larger(), Family::Plane};
inline constexpr Key kPlaneInUse{"-isInUse", Type::Int, 0, "StoreManager", Rule::Latest(), Family::Plane};
// Also the "new" badge: a badge seen in one session may come back; nothing is lost.
inline constexpr Key kPlaneUnlocked{"-isUnlocked", Type::Int, 0, "StoreManager", Rule::Larger(), Family::Plane};

// The ads: a purchase of no ads is kept where either side has it.
inline constexpr Key kNoAds{"noAds", Type::Int, 0, "AdsManager", Rule::Larger()};
// Scene loads until the next interstitial; absent, the controller draws 2 or 3.
inline constexpr Key kInterstitialCounter{"interstitialCounter", Type::Int, std::nullopt, "KRVGameController",
                                          Rule::Latest()};

// Preferences.
// The game's sound, 1 on: the menu's sound button. A first launch stores 0, off.
inline constexpr Key kVolume{"volume", Type::Int, 0, "KRVGameController", Rule::Latest()};
// The music's switch, 1 on and 0 off, read by the scenery before anything plays: the music
// toggle's own key, which the settings popup's music button sets too.
inline constexpr Key kSoundVolume{"SoundVolume", Type::Float, 1, "KRVToggleSound", Rule::Latest()};
// "Mouse X" per point dragged; the default is the tuned roll (content/ui/DragFeel.h).
inline constexpr Key kDragSensitivity{"dragSensitivity", Type::Float, 1.0f / 35, "SettingsGroup", Rule::Latest()};
// 1: the camera shakes less.
inline constexpr Key kReducedShake{"reducedShake", Type::Int, 0, "SettingsGroup", Rule::Latest()};
// 1 once the player has rolled: the first-run hint never shows again.
inline constexpr Key kHasRolled{"hasRolled", Type::Int, 0, "RollHint", Rule::Latest()};

// The stage selector: the stage shown, and each stage's best (the name is the stage's scene),
// which the selector reads and nothing in the game writes yet.
inline constexpr Key kCurrentStage{"CurrentStage", Type::Int, 0, "KRVStageSelector", Rule::Latest()};
inline constexpr Key kStageHighScore{"HighScore", Type::Float, 0, "KRVStageSelector", Rule::Larger(), Family::Stage};

// The daily flight: each day's best score with the record of that try, "SCORE BASE64", one key
// per day (the last seven kept). The pair is one value, so a merge keeps a best with its own
// record: the larger score wins.
inline constexpr Key kDailyBest{"-dailyBest",        Type::String,   std::nullopt,
                                "KRVGameController", Rule::Larger(), Family::Day};
// 1: the best try of the day flies beside the player as a ghost (the settings popup).
inline constexpr Key kDailyGhost{"dailyGhost", Type::Int, 1, "SettingsGroup", Rule::Latest()};

// The day's board (run/daily/BoardLink.h). The player as the board knows them, "ID SECRET" in one
// value so that no merge pairs one registration's id with another's secret; the secret is the
// bearer key of every try sent, never shown nor logged. Two copies that each registered keep the
// one written last; the other's tries go out under it.
inline constexpr Key kBoardPlayer{"boardPlayer", Type::String, std::nullopt, "BoardLink", Rule::Latest().Secret()};
// The name the player registered with, as the board took it.
inline constexpr Key kBoardName{"boardName", Type::String, std::nullopt, "BoardLink", Rule::Latest()};
// The score of the day's best that the board has answered for (taken, or refused for good): the
// day's best is waiting to be sent while it scores more (absent, -1: a try of 0 waits too). It
// only grows, so a merge of two copies never marks a try sent that neither sent.
inline constexpr Key kBoardSent{"-boardSent", Type::Int, -1, "BoardLink", Rule::Larger(), Family::Day};

// How large the 3D scene is drawn, a share of the screen from 0.5 to 1; 0 (or absent): chosen
// frame by frame to hold 60 frames a second. Read by the window and the page at start; nothing
// in the game writes it yet (docs/settings.md says how to set it).
inline constexpr Key kRenderScale{"renderScale", Type::Float, 0, "the window and the page (read only)", Rule::Latest()};

// The whole table, in the order above.
std::span<const Key* const> All();

// The entry a stored key belongs to: its own, else the family whose ending it has; null for a
// key the game does not store.
const Key* Find(std::string_view key);

// The rule for a key; a key the game does not store keeps this session's value.
Engine::MergeRule MergeRuleFor(std::string_view key);

// A stored flag: on only when it is 1, whatever else a damaged or edited file holds.
inline bool IsOn(const Engine::SettingsStore& store, const Key& flag) {
  return store.GetInt(flag.name, flag.IntFallback()) == 1;
}

}  // namespace Korvanta::StoredKeys
