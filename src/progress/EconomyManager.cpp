#include "progress/EconomyManager.h"

#include "core/Settings.h"

namespace Korvanta {

Engine::Weak<EconomyManager> EconomyManager::instance;

namespace {
// Sums wrap like the 32-bit arithmetic the saved values are kept in, instead of being
// undefined on overflow.
int Add(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b)); }
int Sub(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b)); }
}  // namespace

void EconomyManager::Awake() {
  instance = this;
  _highScore = Settings::GetInt(kHighScoreKey, 0);
  _totalGems = Settings::GetInt(kTotalGemsKey, 0);
  _totalMiles = Settings::GetInt(kTotalMilesKey, 0);
  _level = Settings::GetInt(kLevelKey, 1);
  _currentLevelMiles = Settings::GetInt(kCurrentLevelMilesKey, 0);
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
  _totalGems = Sub(_totalGems, gems);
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
  _level = Add(_level, 1);
  Settings::SetInt(kLevelKey, _level);
}

}  // namespace Korvanta
