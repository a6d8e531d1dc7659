// A daily try flown live in the real Game scene, recorded, then replayed with no screens: the
// same score, steps and state, whatever the pace of the frames the live try was flown at.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../GameSceneRig.h"
#include "app/Autopilot.h"
#include "content/daily/DailyReplay.h"
#include "content/game/GameTuning.h"
#include "run/KRVGameController.h"
#include "run/daily/GhostFlight.h"

using Korvanta::KRVGameController;
using namespace Korvanta::Daily;

namespace {

struct LiveTry {
  DailyRecord record;
  uint64_t hash = 0;
  Engine::Vec3 rigAt{0, 0, 0};
  Engine::Quat rigTurn = Engine::Math::Identity();
};

// Flies the day at `frame` seconds a frame, the autopilot at the controls, until the plane
// crashes (or five minutes of game time).
std::unique_ptr<Korvanta::App::Game> BootDay(uint64_t worldSeed, const std::string& day = "2027-01-02") {
  Korvanta::App::Options options;
  options.headless = true;
  options.settingsPath = ":memory:";
  options.seed = worldSeed;
  options.daily = day;
  return Korvanta::App::Boot(options);
}

LiveTry FlyLive(float frame, uint64_t worldSeed = 1) {
  LiveTry out;
  auto game = BootDay(worldSeed);
  Engine::World& w = *game->world;
  w.StepFrames(5, frame);
  // The autopilot plays through the input layer only: it taps PLAY and drags on the touch zone.
  Korvanta::App::Autopilot pilot(w, 0.4f, 7);
  for (int i = 0; i < static_cast<int>(300 / frame) && !KRVGameController::lastDailyTry(w); ++i) {
    pilot.BeforeFrame();
    w.Step(frame);
  }
  if (auto* gc = w.FindObjectOfType<KRVGameController>()) {
    out.rigAt = gc->playerController->transform().position();
    out.rigTurn = gc->playerController->transform().rotation();
  }
  EXPECT_TRUE(KRVGameController::lastDailyTry(w)) << "the try did not end";
  if (const auto& last = KRVGameController::lastDailyTry(w)) out.record = *last;
  out.hash = KRVGameController::lastDailyTryHash(w);
  return out;
}

}  // namespace

TEST(DailyReplay, ReplaysALiveTryBitForBitAtAnyFramePace) {
  for (float frame : {1.0f / 30, 1.0f / 60, 1.0f / 144}) {
    LiveTry live = FlyLive(frame);
    ASSERT_GT(live.record.score, 3u) << frame;
    ReplayOutcome out = Replay(Serialize(live.record));
    ASSERT_TRUE(out.result) << out.error;
    EXPECT_EQ(out.result->score, live.record.score) << frame;
    EXPECT_EQ(out.result->steps, live.record.steps()) << frame;
    EXPECT_TRUE(out.result->crashed) << frame;
    EXPECT_EQ(out.result->stateHash, live.hash) << frame;
    EXPECT_EQ(out.result->disagreement, "") << frame;
  }
}

TEST(DailyReplay, TheDayIsTheSameWhateverTheGamesOwnSeed) {
  // No drag at all: the plane flies straight on until the day's rings stop it.
  auto straight = [](uint64_t seed) {
    auto game = BootDay(seed);
    Engine::World& w = *game->world;
    w.StepFrames(5, 1.0f / 60);
    auto* start = Engine::Ui::FindByPath(w, "Canvas/MainMenu/Start/ButtonStart");
    EXPECT_TRUE(start && Engine::Ui::EventSystem::PressCenterOf(start));
    for (int i = 0; i < 3600 && !KRVGameController::lastDailyTry(w); ++i) w.Step(1.0f / 60);
    return std::make_pair(KRVGameController::lastDailyTry(w).value_or(DailyRecord{}).steps(),
                          KRVGameController::lastDailyTryHash(w));
  };
  const auto a = straight(1), b = straight(987654321);
  EXPECT_GT(a.first, 0u);
  EXPECT_EQ(a, b);
}

TEST(DailyReplay, DisagreesWithAnEditedScoreOrInputs) {
  LiveTry live = FlyLive(1.0f / 60);
  DailyRecord higher = live.record;
  higher.score += 5;
  ReplayResult r = Replay(higher);
  EXPECT_NE(r.disagreement.find("the record says " + std::to_string(higher.score)), std::string::npos)
      << r.disagreement;
  // Inputs that go on past the crash: the replay ends at the crash, earlier than the record.
  DailyRecord longer = live.record;
  longer.inputs.resize(longer.inputs.size() + 500, 0);
  r = Replay(longer);
  EXPECT_NE(r.disagreement.find("the plane crashes at step " + std::to_string(live.record.steps())), std::string::npos)
      << r.disagreement;
}

// A try that lasts as long as a record can hold ends there, as a crash would, with a record that
// replays: past it the board, the ghost and the day's best would all refuse the record. (The
// limit is shortened to a few seconds here; the game's is thirty minutes.)
TEST(DailyReplay, ATryEndsAtTheLongestFlightARecordHolds) {
  auto game = BootDay(1);
  Engine::World& w = *game->world;
  w.StepFrames(5, 1.0f / 60);
  auto* gc = w.FindObjectOfType<KRVGameController>();
  ASSERT_TRUE(gc && gc->daily);
  gc->daily->longest = 150;
  Korvanta::App::Autopilot pilot(w, 0.9f, 7);
  for (int i = 0; i < 600 && !KRVGameController::lastDailyTry(w); ++i) {
    pilot.BeforeFrame();
    w.Step(1.0f / 60);
  }
  ASSERT_TRUE(KRVGameController::lastDailyTry(w)) << "the try went on past its longest";
  const DailyRecord record = *KRVGameController::lastDailyTry(w);
  EXPECT_EQ(record.steps(), 150u);
  ReplayOutcome out = Replay(Serialize(record));
  ASSERT_TRUE(out.result) << out.error;
  EXPECT_EQ(out.result->disagreement, "");
  EXPECT_EQ(out.result->steps, 150u);
  EXPECT_EQ(out.result->stateHash, KRVGameController::lastDailyTryHash(w));
}

TEST(DailyReplay, ATryStoredInTheFirstFormatReplaysAsItDidWhenItWasMade) {
  // The autopilot's try (skill 0.5) as the game wrote it before records were range coded, with
  // the figures its replay gave then. Written again it is format 2, and replays the same.
  std::FILE* file = std::fopen(KRV_FORMAT1_RECORD, "rb");
  ASSERT_TRUE(file) << KRV_FORMAT1_RECORD;
  std::vector<uint8_t> bytes(kMaxRecordBytes + 1);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  std::fclose(file);
  ASSERT_EQ(bytes.at(4), 1);
  const ParsedRecord parsed = Parse(bytes);
  ASSERT_TRUE(parsed.record) << parsed.error;
  const std::vector<uint8_t> again = Serialize(*parsed.record);
  EXPECT_EQ(again.at(4), kFormatVersion);
  EXPECT_LT(again.size(), bytes.size() * 3 / 4);
  for (const auto& record : {bytes, again}) {
    ReplayOutcome out = Replay(record);
    ASSERT_TRUE(out.result) << out.error;
    EXPECT_EQ(out.result->date.ToString(), "2027-01-02");
    EXPECT_EQ(out.result->score, 19u);
    EXPECT_EQ(out.result->steps, 2195u);
    EXPECT_EQ(out.result->stateHash, 0xb9c8e22b20d40431ull);
    EXPECT_EQ(out.result->disagreement, "");
  }
}

TEST(DailyGhost, FliesTheRecordedTryToTheSamePoseAsTheTryItself) {
  LiveTry live = FlyLive(1.0f / 60);
  GhostFlight ghost(live.record, Korvanta::Content::Tuning::kMoveSpeed, KRVGameController{}.targetSpeed,
                    KRVGameController{}.offsetToTargetSpeed);
  while (ghost.Step(0.02f)) {
  }
  EXPECT_EQ(ghost.steps(), live.record.steps());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ghost.position()[i], live.rigAt[i]) << i;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ghost.rotation()[i], live.rigTurn[i]) << i;
}

TEST(DailyReplay, RunsOnSeveralThreadsAtOnce) {
  LiveTry live = FlyLive(1.0f / 60);
  std::vector<uint64_t> hashes(4, 0);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < hashes.size(); ++i)
    threads.emplace_back([&, i] { hashes[i] = Replay(live.record).stateHash; });
  for (auto& t : threads) t.join();
  for (uint64_t h : hashes) EXPECT_EQ(h, live.hash);
}

TEST(DailyTry, TwoWorldsInOneProcessKeepTheirOwnDayAndLastTry) {
  // One world flies a day while a second, booted after it into the regular game, plays beside
  // it: neither sees the other's day, nor the try the first one finished.
  auto daily = BootDay(1);
  Korvanta::App::Options regularOptions;
  regularOptions.headless = true;
  regularOptions.settingsPath = ":memory:";
  auto regular = Korvanta::App::Boot(regularOptions);
  ASSERT_TRUE(daily && regular);
  Engine::World& a = *daily->world;
  Engine::World& b = *regular->world;
  a.StepFrames(5, 1.0f / 60);
  b.StepFrames(5, 1.0f / 60);
  ASSERT_TRUE(KRVGameController::dailyDay(a));
  EXPECT_FALSE(KRVGameController::dailyDay(b));
  auto* gcB = b.FindObjectOfType<KRVGameController>();
  ASSERT_NE(gcB, nullptr);
  EXPECT_EQ(gcB->daily, nullptr) << "the regular game became a daily flight";

  auto* start = Engine::Ui::FindByPath(a, "Canvas/MainMenu/Start/ButtonStart");
  ASSERT_TRUE(start && Engine::Ui::EventSystem::PressCenterOf(start));
  for (int i = 0; i < 3600 && !KRVGameController::lastDailyTry(a); ++i) {
    a.Step(1.0f / 60);
    b.Step(1.0f / 60);
  }
  ASSERT_TRUE(KRVGameController::lastDailyTry(a)) << "the try did not end";
  EXPECT_NE(KRVGameController::lastDailyTryHash(a), 0u);
  EXPECT_FALSE(KRVGameController::lastDailyTry(b));
  EXPECT_EQ(KRVGameController::lastDailyTryHash(b), 0u);

  // The second world leaving its day (BACK) or choosing one reloads only its own scene.
  KRVGameController::dailyDay(b) = DailyDate::Parse("2027-01-05");
  KRVGameController::dailyDay(a).reset();
  b.LoadScene(b.activeSceneName());
  b.StepFrames(3, 1.0f / 60);
  gcB = b.FindObjectOfType<KRVGameController>();
  ASSERT_TRUE(gcB && gcB->daily);
  EXPECT_EQ(gcB->daily->date().ToString(), "2027-01-05");
  EXPECT_FALSE(KRVGameController::dailyDay(a));
  EXPECT_TRUE(KRVGameController::lastDailyTry(a)) << "a scene load in one world cleared the other's try";
}
