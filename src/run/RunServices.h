#pragma once
// The outside services a run talks to: analytics progression events, the analytics start-up,
// attribution events and the haptic pulse. The controller calls them through these hooks so
// that the services behind them can be swapped (the real clients at start-up, counters in
// tests). Every hook may be empty; an empty hook is a no-op.

#include <functional>
#include <string>

namespace Korvanta {

enum class ProgressionStatus { Start, Complete };

// An attribution event built at start-up from its event token and tracked later.
struct AttributionEvent {
  std::string token;
};

struct RunServices {
  std::function<void(ProgressionStatus status, const std::string& appVersion, const std::string& level, int score)>
      progressionEvent;
  std::function<void()> initializeAnalytics;
  std::function<void(const AttributionEvent& event)> trackAttribution;
  // A light-impact pulse, with no fallback to a plain vibration.
  std::function<void()> lightImpact;
  // The crash's own, stronger pulse.
  std::function<void()> heavyImpact;

  // Event tokens of the two attribution events; deployment values.
  std::string level5Token;
  std::string level15Token;

  // The hooks the game uses. Filled at start-up by the app; tests replace them.
  static RunServices& Current();
};

}  // namespace Korvanta
