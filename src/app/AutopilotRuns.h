#pragma once
// The harness that has the autopilot play whole runs, from the menu to the reload after the crash.

#include <cstdint>
#include <functional>

#include "app/RunReport.h"

namespace Engine {
class World;
}

namespace Korvanta::App {

struct PlayOptions {
  float skill = 0.9f;
  int runs = 1;
  uint64_t seed = 1;
  int maxScore = 0;              // end a run at this score; 0: play to the crash
  double maxGameSeconds = 7200;  // per run, menus included
  float frameSeconds = 1.0f / 60;
};

// What is left of a session once each report has been handed on: a long session keeps no
// report it has already passed on.
struct RunsSummary {
  int runs = 0;        // runs played
  bool stuck = false;  // the last one never started or never ended (and ended the session)
};

// Plays runs on a world whose first scene is loaded; `onRun` sees each report as it ends.
RunsSummary PlayRuns(Engine::World& world, const PlayOptions& options,
                     const std::function<void(const RunReport&)>& onRun = {});

}  // namespace Korvanta::App
