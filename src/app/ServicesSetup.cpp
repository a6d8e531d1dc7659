#include "app/ServicesSetup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/services/DebugLog.h"
#include "engine/services/Services.h"
#include "engine/services/http/PlatformHttp.h"
#ifndef __EMSCRIPTEN__
#include "engine/settings/SqliteSettings.h"
#endif

namespace Korvanta::App {
namespace {

// Keeps the trailing slash, so a file name can be appended directly: /opt/game/korvanta gives
// /opt/game/. An empty result means the link could not be read, and ConfigSearchPath then leaves
// out both places relative to the program.
std::string ExecutableFolder() {
#ifdef __EMSCRIPTEN__
  return "/";
#else
  char buf[PATH_MAX];
  // readlink writes no terminating zero, so the string below is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string path(buf, static_cast<size_t>(n));
  return path.substr(0, path.find_last_of('/') + 1);
#endif
}

bool Readable(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

}  // namespace

std::string EventLogPath(const std::string& settingsPath, bool keepNothing) {
#ifdef __EMSCRIPTEN__
  (void)settingsPath;
  (void)keepNothing;
  return "console";
#else
  if (keepNothing) return {};
  const std::string settings = settingsPath.empty() ? Engine::SqliteSettings::DefaultPath() : settingsPath;
  // Only beside a settings file that is a file (or is still to be made): never a device or FIFO
  // given as the settings (`--settings /dev/null`), whose folder is not one to write into.
  struct stat st {};
  if (stat(settings.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return {};
  return Engine::Services::EventLogPathFor(settings);
#endif
}

std::vector<std::string> ConfigSearchPath() {
  std::vector<std::string> paths;
  std::string exe = ExecutableFolder();
  if (!exe.empty()) {
    paths.push_back(exe + "korvanta.conf");
    paths.push_back(exe + "../share/korvanta/korvanta.conf");
  }
#ifndef __EMSCRIPTEN__
  // A variable that is set but empty counts as unset. HOME is consulted only when XDG_CONFIG_HOME
  // gives nothing, so at most one of the two is searched.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    paths.push_back(std::string(xdg) + "/korvanta/korvanta.conf");
  else if (const char* home = std::getenv("HOME"); home && *home)
    paths.push_back(std::string(home) + "/.config/korvanta/korvanta.conf");
#endif
  return paths;
}

bool ConfigureServices(Engine::World& world, const Options& options, const std::string& eventLogPath) {
  Engine::Services::Setup setup;
  setup.seed = options.seed;
  setup.eventLogPath = eventLogPath;
  std::vector<std::string> problems;
  if (!options.configPath.empty()) {
    if (!setup.config.LoadFile(options.configPath, &problems)) {
      std::fprintf(stderr, "korvanta: --config: %s\n", problems.empty() ? "cannot be read" : problems.back().c_str());
      return false;
    }
  } else {
    bool found = false;
    for (const auto& path : ConfigSearchPath())
      if (Readable(path)) {
        found = setup.config.LoadFile(path, &problems);
        if (found) break;
      }
    if (!found)
      Engine::Debug::Warning(
          "no configuration file found (korvanta.conf beside the program, or --config PATH); "
          "the game runs without ads and attribution");
  }
  for (const auto& assignment : options.sets) {
    std::string problem;
    if (!setup.config.Assign(assignment, &problem)) {
      std::fprintf(stderr, "korvanta: %s\n", problem.c_str());
      return false;
    }
  }
  if (!options.board.empty()) setup.config.Set("board.url", options.board);
  for (const auto& p : problems) Engine::Debug::Warning("configuration: " + p);
  Engine::Services::Configure(world, std::move(setup));
  Engine::Services::InstallHttp(world, Engine::MakePlatformHttpClient());
  return true;
}

}  // namespace Korvanta::App
