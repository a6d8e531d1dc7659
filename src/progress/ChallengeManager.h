#pragma once
// The challenges that give a plane away: one met by a run's score, one by the player's level.
// The lists are filled in the scene; the end of a run applies them (with the two operations
// below) at the moments it decides.

#include <string>
#include <vector>

#include "engine/Component.h"

namespace Korvanta {

class StoreManager;

struct ScoreChallenge {
  std::string storeItemName;
  int score;
};

struct LevelChallenge {
  std::string storeItemName;
  int level;
};

class ChallengeManager : public Engine::Component {
 public:
  std::vector<ScoreChallenge> scoreChallenges;
  std::vector<LevelChallenge> levelChallenges;

  // In list order: a challenge met whose plane is not bought unlocks it, then buys it. Returns
  // the names of the planes given.
  std::vector<std::string> ApplyScoreChallenges(StoreManager& store, int score) const;
  std::vector<std::string> ApplyLevelChallenges(StoreManager& store, int level) const;
};

}  // namespace Korvanta
