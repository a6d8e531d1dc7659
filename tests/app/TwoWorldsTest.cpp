// Two worlds in one process, as the board's replays will run beside the game: each keeps its own
// static fields, screen, services, settings, event system and camera, and a session replayed on
// another thread plays exactly as it does alone.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ads/AdsManager.h"
#include "app/AutopilotRuns.h"
#include "app/Boot.h"
#include "app/Options.h"
#include "engine/Rendering.h"
#include "engine/World.h"
#include "engine/services/DebugLog.h"
#include "engine/services/RecordingServices.h"
#include "engine/services/Services.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiTree.h"
#include "progress/EconomyManager.h"
#include "run/KRVGameController.h"
#include "run/MoveController.h"
#include "screens/CanvasPicks.h"
#include "utilities/FPS_Controller.h"

using Korvanta::AdsManager;
using Korvanta::EconomyManager;
using Korvanta::KRVGameController;
using Korvanta::MoveController;
using Korvanta::App::Options;

namespace {

constexpr float kFrame = 1.0f / 60;

struct Session {
  uint64_t seed;
  std::vector<std::string> sets;
  std::pair<int, int> screen;
};

// Whole runs played by the autopilot, reported as the --json lines the board would compare.
std::vector<std::string> Play(const Session& s) {
  Options options;
  options.headless = true;  // a memory store of its own: every session starts fresh
  options.seed = s.seed;
  options.sets = s.sets;
  auto game = Korvanta::App::Boot(options, s.screen);
  if (!game) return {"no game"};
  Korvanta::App::PlayOptions play;
  play.skill = 0.7f;
  play.runs = 3;
  play.seed = s.seed;
  play.maxScore = 40;
  std::vector<std::string> lines;
  Korvanta::App::PlayRuns(*game->world, play,
                          [&](const Korvanta::App::RunReport& r) { lines.push_back(FormatReport(r, true)); });
  return lines;
}

std::unique_ptr<Korvanta::App::Game> Boot(uint64_t seed, std::vector<std::string> sets, std::pair<int, int> screen,
                                          std::string scene = {}) {
  Options options;
  options.headless = true;
  options.seed = seed;
  options.sets = std::move(sets);
  options.scene = std::move(scene);
  auto game = Korvanta::App::Boot(options, screen);
  if (game) game->world->StepFrames(3, kFrame);
  return game;
}

}  // namespace

TEST(TwoWorlds, ASessionReplayedOnAnotherThreadPlaysAsItDoesAlone) {
  Engine::Debug::SetSink([](Engine::Debug::Level, std::string_view) {});  // the ad lines of both
  // The replay: no ads, the reference screen. The game beside it: ads with a banner and
  // interstitials, a tall phone, another seed.
  const Session replay{21, {}, {360, 640}};
  const Session game{
      5, {"ads.androidAppKey=test-app-key", "ads.loadSeconds=0.1", "ads.interstitialSeconds=0.2"}, {1080, 2520}};
  const auto replayAlone = Play(replay);
  const auto gameAlone = Play(game);
  ASSERT_EQ(replayAlone.size(), 3u);
  ASSERT_EQ(gameAlone.size(), 3u);

  std::vector<std::string> replayBeside;
  std::thread other([&] { replayBeside = Play(replay); });
  const auto gameBeside = Play(game);
  other.join();
  Engine::Debug::SetSink(nullptr);
  EXPECT_EQ(replayBeside, replayAlone);
  EXPECT_EQ(gameBeside, gameAlone);
}

TEST(TwoWorlds, EachSeesOnlyItsOwnState) {
  Engine::Debug::Capture quiet;
  ServiceCalls callsA, callsB;  // made first: the worlds' clients record into them to the end
  auto a = Boot(1, {"ads.androidAppKey=test-app-key", "ads.loadSeconds=0.1"}, {1080, 1920});
  auto b = Boot(2, {}, {360, 640});
  auto c = Boot(3, {}, {360, 640}, "StageSelect");
  ASSERT_TRUE(a && b && c);
  Engine::World& wa = *a->world;
  Engine::World& wb = *b->world;
  Engine::World& wc = *c->world;
  callsA.Install(wa);
  callsB.Install(wb);

  // A starts a run, shows its banner and switches its ads off; B stays in its menu.
  ASSERT_TRUE(Engine::Ui::EventSystem::PressCenterOf(Engine::Ui::FindByPath(wa, "Canvas/MainMenu/Start/ButtonStart")));
  AdsManager::adsManager(wa)->LoadBanner();
  wa.StepFrames(30, kFrame);
  wb.StepFrames(30, kFrame);
  AdsManager::SwitchAdsOff(wa);
  int heardInB = 0, tag = 0;
  Engine::ListenerOwner listener;
  MoveController::Move(wb).AddListener(&listener, &tag, [&] { ++heardInB; });
  MoveController::Move(wa).Invoke();

  struct Case {
    const char* what;
    bool seenInA, seenInB;
  } cases[] = {
      {"a run in motion", !KRVGameController::isPaused(wa), !KRVGameController::isPaused(wb)},
      {"a run started in the analytics", !callsA.progressions.empty(), !callsB.progressions.empty()},
      {"a banner band", Engine::Ui::Screen::Of(wa).bottomBand() > 0, Engine::Ui::Screen::Of(wb).bottomBand() > 0},
      {"a tall screen", Engine::Ui::Screen::Of(wa).height() == 1920, Engine::Ui::Screen::Of(wb).height() == 1920},
      {"ads switched off", wa.settings().GetInt("noAds", 0) == 1, wb.settings().GetInt("noAds", 0) == 1},
      {"a rewarded video for the chest room", Canvases::CanvasPicks::rewardedVideoAvailable(wa)(),
       Canvases::CanvasPicks::rewardedVideoAvailable(wb)()},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.seenInA) << c.what << " in A";
    EXPECT_FALSE(c.seenInB) << c.what << " in B";
  }
  EXPECT_EQ(heardInB, 0) << "a drag in A raised B's Move";

  // Every object a world's statics and services name is that world's own.
  auto* recordA = EconomyManager::instance(wa).get();
  auto* recordB = EconomyManager::instance(wb).get();
  ASSERT_TRUE(recordA && recordB);
  EXPECT_EQ(&recordA->world(), &wa);
  EXPECT_EQ(&recordB->world(), &wb);
  EXPECT_EQ(&AdsManager::adsManager(wb)->world(), &wb);
  EXPECT_NE(Engine::Services::AdsPtr(wa), Engine::Services::AdsPtr(wb));
  EXPECT_EQ(&Engine::Ui::EventSystem::Current(wb)->world(), &wb);
  EXPECT_EQ(&Engine::Camera::Main(wb)->world(), &wb);
  EXPECT_NE(&wa.settings(), &wb.settings());
  // Each world sets its frame rate up with a controller of its own: one made in another world
  // does not make the newcomer destroy itself.
  for (Engine::World* w : {&wa, &wb, &wc}) {
    auto* fps = Korvanta::FPS_Controller::Instance(*w).get();
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(&fps->world(), w);
    EXPECT_EQ(w->time().targetFrameRate, Korvanta::FPS_Controller::kTargetFrameRate);
  }

  // A's advertisement holds A's time still, and nothing of the worlds made after it.
  AdsManager::adsManager(wa)->ShowRewardedVideo(AdsManager::kDefaultRewardedPlacement);
  wa.StepFrames(2, kFrame);
  EXPECT_TRUE(wa.timeHeld());
  EXPECT_FALSE(wb.timeHeld());
  EXPECT_FALSE(wc.timeHeld());
}
