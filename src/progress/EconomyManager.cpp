#include "progress/EconomyManager.h"

#include <algorithm>
#include <limits>

#include "core/Settings.h"
#include "stored/StoredKeys.h"

namespace Korvanta {

Engine::PerWorld<Engine::Weak<EconomyManager>> EconomyManager::instance;
Engine::PerWorld<int64_t> EconomyManager::gemsEarned;
Engine::PerWorld<int64_t> EconomyManager::gemsSpent;

namespace {
// Every value here is a count: it stays within 0 (the level within 1) and the 32-bit limit. A
// sum that would pass the limit stops there instead of wrapping; a balance near the limit plus
// a run's gems would otherwise turn negative and be stored so.
int Clamp(long long value, int least) {
  return static_cast<int>(std::clamp<long long>(value, least, std::numeric_limits<int>::max()));
}
int Add(int a, int b) { return Clamp(static_cast<long long>(a) + b, 0); }
}  // namespace

int EconomyManager::ReadStored(const Engine::SettingsStore& store, const StoredKeys::Key& key) {
  // A damaged or edited save (a negative balance, level 0) reads as the nearest value the game
  // can itself reach, its fresh value (0, the level 1), so that nothing negative is shown or spent.
  const int least = key.IntFallback();
  return Clamp(store.GetInt(key.name, least), least);
}

void EconomyManager::Awake() {
  instance(world()) = this;
  ReadLasting();
  _scoreValue = 0;
  _gems = 0;
}

void EconomyManager::ReadLasting() {
  _highScore = ReadStored(world().settings(), StoredKeys::kHighScore);
  _totalGems = ReadStored(world().settings(), StoredKeys::kTotalGems);
  _totalMiles = ReadStored(world().settings(), StoredKeys::kTotalMiles);
  _level = ReadStored(world().settings(), StoredKeys::kLevel);
  _currentLevelMiles = ReadStored(world().settings(), StoredKeys::kCurrentLevelMiles);
}

// Each change starts from what the store shows now (ReadLasting), not from what this record read
// back after its last write: the page writes a moment later, in its tab's turn, and the merge
// with another tab's gems lands in the store then.
void EconomyManager::Store(const StoredKeys::Key& key, int value) {
  world().settings().SetInt(key.name, value);
  // The store merged it with what another copy of the game may have written meanwhile (and may
  // have taken that copy's level with a distance): show what it holds now.
  ReadLasting();
}

void EconomyManager::OnDestroy() {
  if (auto& live = instance(world()); live.get() == this) live = nullptr;
}

void EconomyManager::AddScore() {
  _scoreValue = Add(_scoreValue, 1);
  if (_scoreValue > _highScore) {
    _highScore = _scoreValue;
    _hasNewBest = true;
    SetBestScore();
  }
}

void EconomyManager::AddGems() { _gems = Add(_gems, 1); }
void EconomyManager::AddGems(int gems) { _gems = Add(_gems, gems); }
void EconomyManager::AddMiles(int miles) { _miles = Add(_miles, miles); }

void EconomyManager::SetBestScore() { Store(StoredKeys::kHighScore, _highScore); }

void EconomyManager::AddToTotalGems(int gems) {
  ReadLasting();
  const int total = Add(_totalGems, gems);
  gemsEarned(world()) += total - _totalGems;
  Store(StoredKeys::kTotalGems, total);
}

void EconomyManager::RemoveFromtotalGems(int gems) {
  ReadLasting();
  const int total = Clamp(static_cast<long long>(_totalGems) - gems, 0);
  gemsSpent(world()) += _totalGems - total;
  Store(StoredKeys::kTotalGems, total);
}

void EconomyManager::AddToTotalMiles(int miles) {
  ReadLasting();
  Store(StoredKeys::kTotalMiles, Add(_totalMiles, miles));
}

void EconomyManager::AddCurrentLevelMiles(int miles) {
  ReadLasting();
  Store(StoredKeys::kCurrentLevelMiles, Add(_currentLevelMiles, miles));
}

void EconomyManager::ResetCurrentLevelMiles() { Store(StoredKeys::kCurrentLevelMiles, 0); }

void EconomyManager::AddLevel() {
  ReadLasting();
  Store(StoredKeys::kLevel, Clamp(static_cast<long long>(_level) + 1, 1));
}

void EconomyManager::CompleteLevel() {
  ReadLasting();
  {
    // The level and its distance, back to 0, in one write: another copy of the game never reads
    // the new level with the old level's distance.
    Engine::Settings::Together together(world().settings());
    world().settings().SetInt(StoredKeys::kLevel.name, Clamp(static_cast<long long>(_level) + 1, 1));
    world().settings().SetInt(StoredKeys::kCurrentLevelMiles.name, 0);
  }
  ReadLasting();
}

}  // namespace Korvanta
