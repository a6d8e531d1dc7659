#include "progress/EconomyManager.h"

#include <algorithm>
#include <limits>

#include "core/Settings.h"
#include "stored/StoredKeys.h"

namespace Korvanta {

Engine::PerWorld<Engine::Weak<EconomyManager>> EconomyManager::instance;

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
  _highScore = ReadStored(world().settings(), StoredKeys::kHighScore);
  _totalGems = ReadStored(world().settings(), StoredKeys::kTotalGems);
  _totalMiles = ReadStored(world().settings(), StoredKeys::kTotalMiles);
  _level = ReadStored(world().settings(), StoredKeys::kLevel);
  _currentLevelMiles = ReadStored(world().settings(), StoredKeys::kCurrentLevelMiles);
  _scoreValue = 0;
  _gems = 0;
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

void EconomyManager::SetBestScore() { world().settings().SetInt(StoredKeys::kHighScore.name, _highScore); }

void EconomyManager::AddToTotalGems(int gems) {
  _totalGems = Add(_totalGems, gems);
  world().settings().SetInt(StoredKeys::kTotalGems.name, _totalGems);
}

void EconomyManager::RemoveFromtotalGems(int gems) {
  _totalGems = Clamp(static_cast<long long>(_totalGems) - gems, 0);
  world().settings().SetInt(StoredKeys::kTotalGems.name, _totalGems);
}

void EconomyManager::AddToTotalMiles(int miles) {
  _totalMiles = Add(_totalMiles, miles);
  world().settings().SetInt(StoredKeys::kTotalMiles.name, _totalMiles);
}

void EconomyManager::AddCurrentLevelMiles(int miles) {
  _currentLevelMiles = Add(_currentLevelMiles, miles);
  world().settings().SetInt(StoredKeys::kCurrentLevelMiles.name, _currentLevelMiles);
}

void EconomyManager::ResetCurrentLevelMiles() {
  _currentLevelMiles = 0;
  world().settings().SetInt(StoredKeys::kCurrentLevelMiles.name, 0);
}

void EconomyManager::AddLevel() {
  _level = Clamp(static_cast<long long>(_level) + 1, 1);
  world().settings().SetInt(StoredKeys::kLevel.name, _level);
}

}  // namespace Korvanta
