#pragma once
// The store's ten planes: the catalogue items with their prices and how each is obtained, the
// challenges that give planes away, and the card data the store screen's layout is built from.
// One table feeds all three, so card and catalogue item always agree.

#include <string>
#include <vector>

#include "content/ui/ScreenLayouts.h"
#include "engine/Math.h"
#include "engine/World.h"
#include "progress/ChallengeManager.h"
#include "progress/StoreItem.h"

namespace Korvanta {
class StoreManager;
}

namespace Korvanta::Content {

// What one store card shows and holds; itemName is the catalogue item's name.
struct PlaneCard {
  std::string itemName;
  std::string title;  // the plane's display name
  int price = 0;
  bool watchAd = false;
  bool completeChallenge = false;
  std::string challengeText;  // the caption of a plane given by a challenge
  Engine::Prefab item3D;      // the plane's model, for the preview and for flying
  Engine::Color color;        // the plane's main colour, for the card's picture
};

// In card order; the first is the starting plane "0".
std::vector<PlaneCard> PlaneCards();
// The same planes as the store screen's layout takes them.
std::vector<StoreCardData> StoreCards();
std::vector<StoreItem> CatalogueItems();
std::vector<ScoreChallenge> ScoreChallenges();
std::vector<LevelChallenge> LevelChallenges();
// Fills a catalogue and a challenge list that the scene is building (before they are created).
void FillCatalogue(StoreManager& store, ChallengeManager& challenges);

}  // namespace Korvanta::Content
