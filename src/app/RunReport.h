#pragma once
// One run as the autopilot's harness saw it, from the press of start to the reload after the
// death, and its line of output.

#include <cstdint>
#include <string>
#include <vector>

namespace Korvanta::App {

struct RunReport {
  int run = 0;              // 1, 2, ...
  uint64_t seed = 0;        // the seed of the session
  int score = 0;            // points of the run
  int sections = 0;         // rings the plane flew through
  int gems = 0;             // gems collected
  double gameSeconds = 0;   // game time from the start press to the end
  bool capped = false;      // ended by the harness at the score cap, not by a crash
  bool stuck = false;       // the run never started or never ended in the time allowed
  std::vector<int> series;  // the series of the rings made, in order
  // Around the run, from its menu to the reload: the choices and what they brought; the totals
  // as stored after the reload.
  bool revived = false;
  bool doubled = false;
  bool interstitial = false;
  int gemsRun = 0;  // the run's gems as banked, doubled or not
  int chestGems = 0;
  int levelBefore = 1, levelAfter = 1;
  int totalGemsBefore = 0;
  std::vector<std::string> purchases, granted, challengePlanes;
  int highScore = 0;
  int totalGems = 0;
};

// A line for people, or one JSON object.
std::string FormatReport(const RunReport& report, bool json);

}  // namespace Korvanta::App
