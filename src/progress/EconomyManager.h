#pragma once
// The progress record: the run's score, gems and distance, and the values that outlive a run
// (high score, gem balance, level, total distance, distance towards the next level). Every
// lasting value is written to the stored settings the moment it changes, and then read back:
// another copy of the game on the same save may have changed it too, and the store merged both. Every value stays
// within 0 and the 32-bit limit (the level within 1): sums stop at the limit, spending stops at 0.

#include <cstdint>

#include "engine/Component.h"
#include "engine/PerWorld.h"
#include "stored/StoredKeys.h"

namespace Korvanta {

class EconomyManager : public Engine::Component {
 public:
  EconomyManager() = default;

  int _scoreValue = 0;
  int _highScore = 0;
  int _gems = 0;
  int _totalGems = 0;
  int _level = 1;
  int _miles = 0;
  int _totalMiles = 0;
  bool _hasNewBest = false;
  int _currentLevelMiles = 0;

  // The record created last. Spawned objects (pickups, near misses) reach the run through it.
  // Weak, so that a record of an unloaded scene is never reached. One per world: instance(world).
  static Engine::PerWorld<Engine::Weak<EconomyManager>> instance;
  // The gems this copy of the game added to the balance and took from it, over every scene of
  // the world: what it changed itself, whatever another copy on the same save changed.
  static Engine::PerWorld<int64_t> gemsEarned;
  static Engine::PerWorld<int64_t> gemsSpent;

  // A lasting value as stored (one of the record's keys in stored/StoredKeys.h), read the way the
  // record reads it: never negative, the level at least 1 (for reports and decisions made outside
  // a scene).
  static int ReadStored(const Engine::SettingsStore& store, const StoredKeys::Key& key);

  void Awake() override;
  void OnDestroy() override;

  [[nodiscard]] int GetScore() const { return _scoreValue; }
  void AddScore();
  [[nodiscard]] bool HasNewBest() const { return _hasNewBest; }
  void SetBestScore();
  [[nodiscard]] int GetHighScore() const { return _highScore; }

  [[nodiscard]] int GetGems() const { return _gems; }
  void AddGems();
  void AddGems(int gems);
  [[nodiscard]] int GetTotalGems() const { return _totalGems; }
  void AddToTotalGems(int gems);
  void RemoveFromtotalGems(int gems);

  [[nodiscard]] int GetMiles() const { return _miles; }
  void AddMiles(int miles);
  [[nodiscard]] int GetTotalMiles() const { return _totalMiles; }
  void AddToTotalMiles(int miles);
  [[nodiscard]] int GetCurrentLevelMiles() const { return _currentLevelMiles; }
  void AddCurrentLevelMiles(int miles);
  void ResetCurrentLevelMiles();

  [[nodiscard]] int GetLevel() const { return _level; }
  void AddLevel();
  // The next level, with its distance back to 0, stored together.
  void CompleteLevel();
  // Reads every lasting value again from the stored settings.
  void ReadLasting();

 private:
  // Stores one lasting value and then shows what the store holds (merged with other copies).
  void Store(const StoredKeys::Key& key, int value);
};

}  // namespace Korvanta
