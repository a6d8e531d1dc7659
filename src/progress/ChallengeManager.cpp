/*
 * Gives planes away for a score or level by running both challenge lists through one shared loop,
 * which differs only in its test.
 */
#include "progress/ChallengeManager.h"

#include "progress/StoreManager.h"

namespace Korvanta {
namespace {
// The `reached` test includes the threshold itself: a score of 50 meets a challenge of 50.
template <class Challenge, class Reached>
std::vector<std::string> Apply(const std::vector<Challenge>& challenges, StoreManager& store, Reached reached) {
  std::vector<std::string> given;
  for (const auto& challenge : challenges) {
    StoreItem* item = store.GetByName(challenge.storeItemName);
    if (!item) continue;  // a challenge naming no plane: a fault of the scene data, skipped
    // ItemBought sets isBought, so a second met challenge naming the same plane gives nothing and
    // the name is returned once.
    if (reached(challenge) && !item->isBought) {
      store.ItemUnlocked(item);
      store.ItemBought(item);
      given.push_back(item->name);
    }
  }
  return given;
}
}  // namespace

std::vector<std::string> ChallengeManager::ApplyScoreChallenges(StoreManager& store, int score) const {
  return Apply(scoreChallenges, store, [score](const ScoreChallenge& c) { return score >= c.score; });
}

std::vector<std::string> ChallengeManager::ApplyLevelChallenges(StoreManager& store, int level) const {
  return Apply(levelChallenges, store, [level](const LevelChallenge& c) { return level >= c.level; });
}

}  // namespace Korvanta
