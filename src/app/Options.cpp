#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace Korvanta::App {

std::optional<int> Parse(int argc, char** argv, Options& o) {
  CLI::App app{"Korvanta: fly the plane through the rings."};
  app.add_flag("--headless", o.headless, "Run with no window, no GPU and no sound");
  app.add_option("--scene", o.scene, "Scene to load (Game, Demo, StageSelect, AdsTest)");
  app.add_option("--frames", o.frames, "Frames to step headless");
  app.add_option("--press", o.presses, "Press a UI element by its full path (repeatable)");
  app.add_flag("--dump-ui", o.dumpUi, "Print every shown UI element after the frames");
  app.add_option("--settings", o.settingsPath, "Settings file (default: the user's data folder)");
  auto* seed = app.add_option("--seed", o.seed, "Seed of the random source");
  app.add_flag("--autopilot", o.autopilot, "Let the autopilot play");
  app.add_option("--skill", o.skill, "Autopilot skill, 0 (hopeless) to 1 (rarely dies)")->check(CLI::Range(0.0f, 1.0f));
  app.add_option("--runs", o.runs, "Runs the autopilot plays")->check(CLI::PositiveNumber);
  app.add_option("--max-score", o.maxScore, "Autopilot: end a run at this score (0: play to the crash)")
      ->check(CLI::NonNegativeNumber);
  app.add_flag("--json", o.json, "Autopilot: one JSON object per run");
  app.add_option("--screenshot", o.screenshot, "Render offscreen and write a PNG");
  app.add_option("--when", o.shotWhen,
                 "Screenshot: play until this element (full path, or path=text) is shown, then half a second more");
  std::string size;
  auto* sizeOpt = app.add_option("--size", size, "Window or screenshot size, WxH");
  app.add_option("--config", o.configPath, "Deployment configuration file (key=value lines)");
  app.add_option("--set", o.sets, "Override one configuration value, key=value (repeatable)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  o.seedGiven = seed->count() > 0;
  if (sizeOpt->count() > 0) {
    int w = 0, h = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
      std::fprintf(stderr, "--size: expected WxH such as 540x960, got '%s'\n", size.c_str());
      return 2;
    }
    o.width = w;
    o.height = h;
    o.sizeGiven = true;
  }
  return std::nullopt;
}

}  // namespace Korvanta::App
