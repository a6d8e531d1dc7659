#include "app/AutopilotCommand.h"

#include <cstdio>
#include <string_view>

#include "app/AutopilotRuns.h"
#include "app/Boot.h"
#include "engine/World.h"

namespace Korvanta::App {

int RunAutopilot(const Options& options) {
  auto game = Boot(options);
  if (!game) return 2;
  PlayOptions play;
  play.skill = options.skill;
  play.runs = options.runs;
  play.seed = options.seed;
  play.maxScore = options.maxScore;
  RunsSummary summary = PlayRuns(*game->world, play, [&](const RunReport& r) {
    std::printf("%s\n", FormatReport(r, options.json).c_str());
    std::fflush(stdout);  // read line by line while it plays
  });
  return summary.stuck ? 1 : 0;
}

}  // namespace Korvanta::App
