#pragma once
// Start-up of the outside services: the deployment configuration (a file, then --set
// overrides), the local ad network, and the analytics and attribution logs beside the settings
// file. The game reaches its world's services through Engine::Services.

#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/World.h"

namespace Korvanta::App {

// Where the configuration file is looked for when --config is not given, in order.
std::vector<std::string> ConfigSearchPath();

// Where analytics and attribution write: beside the settings file (the user's data folder when
// no path is given), in memory when nothing is kept, the browser console on the web.
std::string EventLogPath(const std::string& settingsPath, bool keepNothing);

// The world's services. Returns false (after saying why) only for a --config file that cannot be
// read or a --set that is malformed; a missing default file is a warning and the game goes on
// without ads.
bool ConfigureServices(Engine::World& world, const Options& options, const std::string& eventLogPath);

}  // namespace Korvanta::App
