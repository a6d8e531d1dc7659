#include "content/store/Catalogue.h"

#include "content/store/PlaneModels.h"
#include "progress/StoreManager.h"

namespace Korvanta::Content {
namespace {

// Each row of the table uses at most one way to get the plane: Swift has a price of 100, Canard
// the ad flag, Twin a score of 30, Falcon a level of 5. Sparrow has none and costs 0.
struct Entry {
  const char* title;
  Engine::Color color;
  int price;
  bool watchAd;
  int scoreToReach;  // 0: no score challenge
  int levelToReach;  // 0: no level challenge
};

// Prices follow what a run brings: a few gems from near misses and pickups, and 60 or more
// from each chest room, so the first planes come within a few levels and the last are a goal.
constexpr Entry kPlanes[kPlaneCount] = {
    {"Sparrow", {0.95f, 0.55f, 0.15f}, 0, false, 0, 0},  // the starting plane
    {"Swift", {0.2f, 0.55f, 0.95f}, 100, false, 0, 0},  {"Dart", {0.85f, 0.12f, 0.12f}, 250, false, 0, 0},
    {"Twin", {0.15f, 0.55f, 0.25f}, 0, false, 30, 0},   {"Biplane", {0.95f, 0.8f, 0.15f}, 400, false, 0, 0},
    {"Canard", {0.55f, 0.25f, 0.85f}, 0, true, 0, 0},   {"Falcon", {0.1f, 0.6f, 0.6f}, 0, false, 0, 5},
    {"Glider", {0.8f, 0.82f, 0.86f}, 800, false, 0, 0}, {"Raven", {0.18f, 0.18f, 0.2f}, 0, false, 100, 0},
    {"Arrow", {0.95f, 0.3f, 0.6f}, 1500, false, 0, 0},
};

bool IsChallenge(const Entry& e) { return e.scoreToReach > 0 || e.levelToReach > 0; }

// A score target wins if both are set, and a row with neither gives an empty caption. Twin gives
// "Score 30 in one run".
std::string ChallengeText(const Entry& e) {
  if (e.scoreToReach > 0) return "Score " + std::to_string(e.scoreToReach) + " in one run";
  if (e.levelToReach > 0) return "Reach level " + std::to_string(e.levelToReach);
  return {};
}

}  // namespace

std::vector<PlaneCard> PlaneCards() {
  std::vector<PlaneCard> cards;
  for (int i = 0; i < kPlaneCount; ++i) {
    const Entry& e = kPlanes[i];
    // The values are matched to PlaneCard's fields by position; the two bools could be swapped
    // without an error.
    cards.push_back(
        {std::to_string(i), e.title, e.price, e.watchAd, IsChallenge(e), ChallengeText(e), PlaneModel(i), e.color});
  }
  return cards;
}

std::vector<StoreCardData> StoreCards() {
  std::vector<StoreCardData> cards;
  // The cards are a fresh temporary, so their strings and models can be moved out.
  for (auto& p : PlaneCards()) {
    StoreCardData c;
    c.itemName = std::move(p.itemName);
    c.label = std::move(p.title);
    c.item3D = std::move(p.item3D);
    c.price = p.price;
    c.watchAd = p.watchAd;
    c.completeChallenge = p.completeChallenge;
    c.challengeText = std::move(p.challengeText);
    c.color = p.color;
    cards.push_back(std::move(c));
  }
  return cards;
}

std::vector<StoreItem> CatalogueItems() {
  std::vector<StoreItem> items;
  items.reserve(kPlaneCount);
  for (int i = 0; i < kPlaneCount; ++i)
    items.emplace_back(std::to_string(i), kPlanes[i].price, kPlanes[i].watchAd, IsChallenge(kPlanes[i]));
  return items;
}

// With the present table this gives {"3", 30} and {"8", 100}.
std::vector<ScoreChallenge> ScoreChallenges() {
  std::vector<ScoreChallenge> out;
  for (int i = 0; i < kPlaneCount; ++i)
    if (kPlanes[i].scoreToReach > 0) out.push_back({std::to_string(i), kPlanes[i].scoreToReach});
  return out;
}

std::vector<LevelChallenge> LevelChallenges() {
  std::vector<LevelChallenge> out;
  for (int i = 0; i < kPlaneCount; ++i)
    if (kPlanes[i].levelToReach > 0) out.push_back({std::to_string(i), kPlanes[i].levelToReach});
  return out;
}

// Both managers' lists are replaced, not extended, so a repeated call leaves no duplicates.
void FillCatalogue(StoreManager& store, ChallengeManager& challenges) {
  store.storeItems = CatalogueItems();
  challenges.scoreChallenges = ScoreChallenges();
  challenges.levelChallenges = LevelChallenges();
}

}  // namespace Korvanta::Content
