#include "app/Boot.h"

#include <cstdio>

#include "app/ServicesSetup.h"
#include "content/Scenes.h"
#include "core/Printable.h"
#include "engine/services/DebugLog.h"
#include "engine/settings/OpenSettings.h"
#include "engine/ui/Screen.h"
#include "run/KRVGameController.h"
#include "run/daily/BoardLink.h"
#include "stored/StoredKeys.h"

namespace Korvanta::App {

namespace {
std::optional<Daily::DailyRecord> finishedTry;
}  // namespace

const std::optional<Daily::DailyRecord>& FinishedDailyTry() { return finishedTry; }

Game::~Game() {
  if (world)
    if (const auto& last = KRVGameController::lastDailyTry(*world)) finishedTry = last;
  world.reset();  // components may write settings while they are destroyed
}

std::unique_ptr<Game> Boot(const Options& options, std::optional<std::pair<int, int>> screenSize) {
  auto game = std::make_unique<Game>();
  // Headless runs (tests, the autopilot) keep nothing unless given a file, so that they replay.
  bool keepNothing = options.headless && options.settingsPath.empty();
  // A store read late merges what this session earned into what it holds, key by key.
  Engine::Debug::SetVerbose(options.verbose);
  game->settings =
      Engine::OpenSettings(keepNothing ? ":memory:" : options.settingsPath, StoredKeys::MergeRuleFor, options.verbose);
  game->world = std::make_unique<Engine::World>(options.seed);
  if (!options.daily.empty()) KRVGameController::dailyDay(*game->world) = Daily::DailyDate::Parse(options.daily);
  game->world->UseSettings(game->settings.get());
  if (!ConfigureServices(*game->world, options, EventLogPath(options.settingsPath, keepNothing))) return nullptr;
  // The day's board, when one is set, sends the tries that wait from the first frame on.
  Daily::BoardLink::Of(*game->world);
  if (screenSize) Engine::Ui::Screen::Of(*game->world).SetSize(screenSize->first, screenSize->second);
  Content::RegisterScenes(*game->world);
  std::string scene = options.scene.empty() ? Content::DefaultScene : options.scene;
  if (!game->world->HasScene(scene)) {
    if (!options.unknownSceneOpensDefault) {
      std::fprintf(stderr, "korvanta: --scene: no scene named \"%s\"\n", Engine::Printable(scene).c_str());
      return nullptr;
    }
    std::fprintf(stderr, "korvanta: ?scene=: no scene named \"%s\"; the regular game opens\n",
                 Engine::Printable(scene).c_str());
    scene = Content::DefaultScene;
  }
  game->world->LoadSceneNow(scene);
  return game;
}

}  // namespace Korvanta::App
