#pragma once
// Start-up shared by every way of running the game: the world with its seed, the settings
// store, the scenes, the first scene.

#include <memory>
#include <optional>
#include <utility>

#include "app/Options.h"
#include "core/Settings.h"
#include "engine/World.h"
#include "run/daily/DailyRecord.h"

namespace Korvanta::App {

struct Game {
  std::unique_ptr<Engine::SettingsStore> settings;
  std::unique_ptr<Engine::World> world;
  ~Game();
};

// The record of the last daily try a game of this process finished, taken from its world as the
// game ends, so that --record can write it after the run.
const std::optional<Daily::DailyRecord>& FinishedDailyTry();

// Builds the world and loads the first scene; prints the reason and returns null on failure.
// A screen size given is the world's before its scene is built (an offscreen picture).
std::unique_ptr<Game> Boot(const Options& options, std::optional<std::pair<int, int>> screenSize = std::nullopt);

}  // namespace Korvanta::App
