#include "app/AutopilotCommand.h"

#include <cstdio>
#include <string_view>

#include "app/AutopilotRuns.h"
#include "app/Boot.h"
#include "engine/World.h"
#include "engine/services/DebugLog.h"

namespace Korvanta::App {

int RunAutopilot(const Options& options) {
  // The ad service's line per notification would drown the run lines; warnings still show.
  Engine::Debug::SetSink([](Engine::Debug::Level level, std::string_view line) {
    if (level == Engine::Debug::Level::Warning)
      std::fprintf(stderr, "warning: %.*s\n", static_cast<int>(line.size()), line.data());
  });
  auto game = Boot(options);
  if (!game) return 2;
  PlayOptions play;
  play.skill = options.skill;
  play.runs = options.runs;
  play.seed = options.seed;
  play.maxScore = options.maxScore;
  RunsSummary summary = PlayRuns(*game->world, play, [&](const RunReport& r) {
    std::printf("%s\n", FormatReport(r, options.json).c_str());
    std::fflush(stdout);
  });
  return summary.stuck ? 1 : 0;
}

}  // namespace Korvanta::App
