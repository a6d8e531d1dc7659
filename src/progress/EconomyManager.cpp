#include "progress/EconomyManager.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "core/Settings.h"

namespace Korvanta {

Engine::Weak<EconomyManager> EconomyManager::instance;

namespace {
// Every value here is a count: it stays within 0 (the level within 1) and the 32-bit limit. A
// sum that would pass the limit stops there instead of wrapping; a balance near the limit plus
// a run's gems would otherwise turn negative and be stored so.
int Clamp(long long value, int least) {
  return static_cast<int>(std::clamp<long long>(value, least, std::numeric_limits<int>::max()));
}
int Add(int a, int b) { return Clamp(static_cast<long long>(a) + b, 0); }
}  // namespace

int EconomyManager::ReadStored(const char* key) {
  // A damaged or edited save (a negative balance, level 0) reads as the nearest value the game
  // can itself reach, so that nothing negative is shown or spent.
  const bool level = std::string_view(key) == kLevelKey;
  return Clamp(Settings::GetInt(key, level ? 1 : 0), level ? 1 : 0);
}

void EconomyManager::Awake() {
  instance = this;
  _highScore = ReadStored(kHighScoreKey);
  _totalGems = ReadStored(kTotalGemsKey);
  _totalMiles = ReadStored(kTotalMilesKey);
  _level = ReadStored(kLevelKey);
  _currentLevelMiles = ReadStored(kCurrentLevelMilesKey);
  _scoreValue = 0;
  _gems = 0;
}

void EconomyManager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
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

void EconomyManager::SetBestScore() { Settings::SetInt(kHighScoreKey, _highScore); }

void EconomyManager::AddToTotalGems(int gems) {
  _totalGems = Add(_totalGems, gems);
  Settings::SetInt(kTotalGemsKey, _totalGems);
}

void EconomyManager::RemoveFromtotalGems(int gems) {
  _totalGems = Clamp(static_cast<long long>(_totalGems) - gems, 0);
  Settings::SetInt(kTotalGemsKey, _totalGems);
}

void EconomyManager::AddToTotalMiles(int miles) {
  _totalMiles = Add(_totalMiles, miles);
  Settings::SetInt(kTotalMilesKey, _totalMiles);
}

void EconomyManager::AddCurrentLevelMiles(int miles) {
  _currentLevelMiles = Add(_currentLevelMiles, miles);
  Settings::SetInt(kCurrentLevelMilesKey, _currentLevelMiles);
}

void EconomyManager::ResetCurrentLevelMiles() {
  _currentLevelMiles = 0;
  Settings::SetInt(kCurrentLevelMilesKey, 0);
}

void EconomyManager::AddLevel() {
  _level = Clamp(static_cast<long long>(_level) + 1, 1);
  Settings::SetInt(kLevelKey, _level);
}

}  // namespace Korvanta
