#pragma once
// The autopilot's choices around the runs, made as a player makes them and only through taps on
// what is shown: accept or decline the revive, double the gems or not, open chests and ask for
// more picks, visit the store, buy what it can afford, ask for the plane offered for an
// advertisement, pick a plane to fly, and watch a test advertisement to its end or close it
// early. Every choice is a draw from the autopilot's seeded random source.
//
// It also keeps what a run brought, for the run's report: the revive, the doubling, the gems
// banked and found in chests, the planes bought, granted and given by challenges, and whether
// an interstitial was shown.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/SceneLookup.h"
#include "engine/Random.h"
#include "stored/StoredKeys.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Korvanta {
class KRVGameController;
}

namespace Korvanta::App {

struct MetaChoices {
  float acceptRevive = 0.6f;
  float acceptDoubling = 0.6f;
  float acceptMorePicks = 0.7f;
  float watchToTheEnd = 0.75f;
  float visitStore = 0.35f;   // at a menu, when something in the store is within reach
  float browseStore = 0.05f;  // at a menu, when nothing is
  float buy = 0.8f;           // for each plane it can afford
  float askForAdPlane = 0.5f;
  float changePlane = 0.3f;
};

struct MetaRecord {
  bool revived = false;
  bool doubled = false;
  bool interstitial = false;
  int gemsBanked = 0;  // the run's own gems put into the balance, doubled or not
  int chestGems = 0;
  std::vector<std::string> purchases;   // planes bought with gems
  std::vector<std::string> granted;     // planes given for an advertisement
  std::vector<std::string> challenges;  // planes given by a challenge
};

class MetaPilot {
 public:
  MetaPilot(Engine::World& world, Engine::Random& random, float tapDelay, MetaChoices choices = {});

  // Once a frame, before anything is pressed: notes what changed since the last frame.
  void Observe();
  // Between runs (nothing flies): presses what the situation calls for. False when no screen it
  // knows is up, so that the caller may fall back on its own taps.
  bool Act();

  // Starts a new record (a run begins at its menu); TakeRecord ends it.
  void BeginRecord();
  MetaRecord TakeRecord();
  [[nodiscard]] bool adOnScreen() const;

 private:
  enum class Offer { None, Revive, Doubling, MorePicks };
  bool Shown(const std::string& path) const;
  bool Pressable(const std::string& path) const;
  std::string TextOf(const std::string& path) const;
  bool Press(const std::string& path);
  bool Settled();
  bool Draw(float p) { return random_.Value() < p; }
  bool OnAdvert();
  bool OnChestRoom();
  bool OnGameOver();
  bool OnStore();
  bool OnMenu();
  void PlanStoreVisit();
  [[nodiscard]] std::vector<bool> Flags(const StoredKeys::Key& flag) const;

  Engine::World& world_;
  SceneLookup<KRVGameController> controller_;
  Engine::Random& random_;
  float tapDelay_;
  MetaChoices choices_;

  // Settling: the shown buttons have not changed for a tap delay.
  std::string screenKey_;
  double screenSince_ = 0;

  // The advertisement on screen and what was drawn for it.
  bool adDecided_ = false;
  bool adToTheEnd_ = true;
  double adSince_ = 0;
  float adCloseAfter_ = 0;

  // Offers already decided in this scene load.
  int loadsSeen_ = -1;
  std::set<std::string> decided_;
  std::set<std::string> acceptedPicks_;
  std::set<std::string> openedChests_;
  bool menuDecided_ = false;

  // The store visit: what to press, in order.
  std::vector<std::string> storePlan_;
  bool storePlanned_ = false;

  // Observation.
  MetaRecord record_;
  int64_t earnedSeen_ = 0;  // EconomyManager::gemsEarned when last looked at
  std::vector<bool> boughtAtStart_, unlockedAtStart_;
  int gemsBeforeDoubling_ = -1;
};

}  // namespace Korvanta::App
