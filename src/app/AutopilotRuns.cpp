#include "app/AutopilotRuns.h"

#include "app/Autopilot.h"
#include "engine/World.h"
#include "progress/EconomyManager.h"
#include "run/KRVGameController.h"
#include "stored/StoredKeys.h"

namespace Korvanta::App {

RunsSummary PlayRuns(Engine::World& world, const PlayOptions& options,
                     const std::function<void(const RunReport&)>& onRun) {
  RunsSummary summary;
  Autopilot pilot(world, options.skill, options.seed);
  const auto maxFrames = static_cast<int64_t>(options.maxGameSeconds / options.frameSeconds);
  for (int run = 1; run <= options.runs; ++run) {
    RunReport report;
    report.run = run;
    report.seed = options.seed;
    report.levelBefore = EconomyManager::ReadStored(world.settings(), StoredKeys::kLevel);
    report.totalGemsBefore = EconomyManager::ReadStored(world.settings(), StoredKeys::kTotalGems);
    pilot.meta().BeginRecord();
    int loads = world.sceneLoads();
    bool started = false;
    double startedAt = 0;
    float lastPosition = -1;
    for (int64_t frame = 0;; ++frame) {
      if (frame >= maxFrames) {
        report.stuck = true;
        break;
      }
      pilot.BeforeFrame();
      world.Step(options.frameSeconds);
      if (world.sceneLoads() != loads) {
        if (started) break;
        loads = world.sceneLoads();  // a reload before the run began: wait in the new menu
        lastPosition = -1;
        continue;
      }
      auto* gc = pilot.controller();
      if (!started && !KRVGameController::isPaused(world)) {
        started = true;
        startedAt = world.time().time;
      }
      if (gc && gc->sectionPosition != lastPosition) {
        if (lastPosition >= 0 && started) report.series.push_back(static_cast<int>(gc->sectionSeries.prevSeries));
        lastPosition = gc->sectionPosition;
      }
      if (gc && gc->daily) {
        report.score = gc->daily->score();  // a daily point is the day's, not the economy's
      } else if (auto* economy = EconomyManager::instance(world).get()) {
        report.score = economy->GetScore();
        report.gems = economy->GetGems();
      }
      report.gameSeconds = started ? world.time().time - startedAt : 0;
      if (options.maxScore > 0 && report.score >= options.maxScore) {
        report.capped = true;
        world.LoadScene(world.activeSceneName());
        world.Step(options.frameSeconds);
        break;
      }
    }
    report.sections = report.score;
    MetaRecord meta = pilot.meta().TakeRecord();
    report.revived = meta.revived;
    report.doubled = meta.doubled;
    report.interstitial = meta.interstitial;
    report.gemsRun = meta.gemsBanked;
    report.chestGems = meta.chestGems;
    report.purchases = meta.purchases;
    report.granted = meta.granted;
    report.challengePlanes = meta.challenges;
    report.levelAfter = EconomyManager::ReadStored(world.settings(), StoredKeys::kLevel);
    report.highScore = EconomyManager::ReadStored(world.settings(), StoredKeys::kHighScore);
    report.totalGems = EconomyManager::ReadStored(world.settings(), StoredKeys::kTotalGems);
    ++summary.runs;
    summary.stuck = report.stuck;
    if (onRun) onRun(report);
    if (report.stuck) break;
  }
  return summary;
}

}  // namespace Korvanta::App
