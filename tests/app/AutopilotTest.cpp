// Whole runs of the Game scene played by the autopilot through the input layer: the skill
// criteria, and a fixed seed replaying exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/AutopilotRuns.h"
#include "app/Boot.h"
#include "app/Options.h"

using Korvanta::App::PlayOptions;
using Korvanta::App::RunReport;

namespace {

// Boots a fresh game, plays the runs and returns one report for each run. The seed goes to both
// the game and the autopilot. A failed boot gives an empty list, which the callers' size checks
// then catch.
std::vector<RunReport> Play(float skill, int runs, uint64_t seed, int maxScore = 0) {
  Korvanta::App::Options options;
  options.headless = true;  // keeps no settings: every session starts as a fresh installation
  options.seed = seed;
  auto game = Korvanta::App::Boot(options);
  EXPECT_NE(game, nullptr);
  if (!game) return {};
  PlayOptions play;
  play.skill = skill;
  play.runs = runs;
  play.seed = seed;
  play.maxScore = maxScore;
  std::vector<RunReport> reports;
  auto summary = Korvanta::App::PlayRuns(*game->world, play, [&](const RunReport& r) { reports.push_back(r); });
  EXPECT_EQ(summary.runs, static_cast<int>(reports.size()));
  // The summary must agree with the last report, so a stuck run is expected to be the final one of
  // a series.
  EXPECT_EQ(summary.stuck, !reports.empty() && reports.back().stuck);
  return reports;
}

std::vector<int> Scores(const std::vector<RunReport>& reports) {
  std::vector<int> out;
  out.reserve(reports.size());
  for (const auto& r : reports) out.push_back(r.score);
  return out;
}

}  // namespace

// Runs are capped at 200 points, and a run counts only if it was ended by the cap; one of the ten
// may crash earlier.
TEST(Autopilot, AtFullSkillPassesTwoHundredRingsInARowNearlyAlways) {
  auto reports = Play(1, 10, 11, 200);
  ASSERT_EQ(reports.size(), 10u);
  int through = 0;
  for (const auto& r : reports) {
    EXPECT_FALSE(r.stuck);
    if (r.capped && r.score >= 200) ++through;
  }
  EXPECT_GE(through, 9) << ::testing::PrintToString(Scores(reports));
}

// The cap of 1000 lies far above the 100 points allowed, so it is the crash that ends a run.
TEST(Autopilot, AtHalfSkillRunsEndBetweenFiveAndAHundredPoints) {
  auto reports = Play(0.5f, 10, 5, 1000);
  ASSERT_EQ(reports.size(), 10u);
  for (const auto& r : reports) {
    EXPECT_FALSE(r.stuck);
    EXPECT_FALSE(r.capped);  // every run ends in a crash
    EXPECT_GE(r.score, 5) << ::testing::PrintToString(Scores(reports));
    EXPECT_LE(r.score, 100) << ::testing::PrintToString(Scores(reports));
  }
}

TEST(Autopilot, AtNoSkillCrashesAtOnce) {
  auto reports = Play(0, 10, 3);
  ASSERT_EQ(reports.size(), 10u);
  for (const auto& r : reports) EXPECT_LE(r.score, 5);
}

// Both series are played in full from a new boot, so anything carried over from the first would
// show as a difference in the second.
TEST(Autopilot, AFixedSeedReplaysTheSameRuns) {
  auto first = Play(0.7f, 3, 42, 150);
  auto second = Play(0.7f, 3, 42, 150);
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 3u);
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].score, second[i].score) << i;
    EXPECT_EQ(first[i].gems, second[i].gems) << i;
    EXPECT_EQ(first[i].series, second[i].series) << i;
    EXPECT_DOUBLE_EQ(first[i].gameSeconds, second[i].gameSeconds) << i;
    // Guards against two series that match only because they are empty or nearly so.
    EXPECT_GT(first[i].series.size(), 5u);
  }
  // A neighbouring seed must give another first run; otherwise the matches above would say nothing
  // about the seed.
  auto other = Play(0.7f, 3, 43, 150);
  EXPECT_NE(other[0].series, first[0].series);
}
