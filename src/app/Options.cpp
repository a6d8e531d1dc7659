#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string_view>

#include "app/OptionValues.h"
#include "core/Printable.h"
#include "engine/services/Http.h"
#include "run/daily/DailyDate.h"

namespace Korvanta::App {
namespace {

// Every value is taken as text and checked here, so that each bad one gets the same short line
// naming the option, and the exit status 2, whatever CLI11 would have said.
struct Failure {
  std::string option;
  std::string reason;
};

// "540x960" is split at the first x. In "540x960x2" the second part is "960x2", which WholeNumber
// refuses. The width is stored before the height is checked, so a false result may still have
// changed w.
bool Size(std::string_view text, int& w, int& h) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  return WholeNumber(text.substr(0, x), kMinSide, kMaxSide, w) &&
         WholeNumber(text.substr(x + 1), kMinSide, kMaxSide, h);
}

// The option a CLI11 error is about: its messages start with the option's name, with or
// without the dashes ("--frames: 1 required TEXT missing", "headless was given a ...").
std::string OptionIn(const CLI::App& app, std::string_view message) {
  std::string_view word = message.substr(0, message.find_first_of(": "));
  while (!word.empty() && word.front() == '-') word.remove_prefix(1);
  const std::string name = "--" + std::string(word);
  // A first word that is no registered option, or no word at all, is reported as the command line
  // in general.
  return !word.empty() && app.get_option_no_throw(name) ? name : "command line";
}

Failure FromCli(const CLI::App& app, const CLI::ParseError& e) {
  const std::string_view what = e.what();
  std::string option = OptionIn(app, what);
  // These phrases come from CLI11's own messages. If the library words them differently, the error
  // is still reported, but with the general reason at the end.
  if (what.find("At Most") != std::string_view::npos) return {option, "given more than once"};
  if (what.find("missing") != std::string_view::npos) return {option, "needs a value"};
  if (what.find("flag override") != std::string_view::npos) return {option, "takes no value"};
  return {option, "not understood (korvanta --help lists the options)"};
}

std::optional<Failure> Check(CLI::App& app, Options& o, const std::map<std::string, std::string>& text) {
  auto given = [&](const char* name) { return app.get_option(name)->count() > 0; };
  auto value = [&](const char* name) -> const std::string& { return text.at(name); };
  for (const std::string& extra : app.remaining()) {
    if (!extra.empty() && extra[0] == '-' && extra != "-")
      return Failure{Engine::Printable(extra.substr(0, extra.find('=')), 40),
                     "no such option (korvanta --help lists them)"};
    return Failure{"command line", "unexpected argument; every option starts with --"};
  }
  // Empty paths and names would silently mean "the default" (the user's own data folder for
  // --settings, the window for --screenshot).
  for (const char* name : {"--scene", "--settings", "--screenshot", "--when", "--config", "--record", "--replay"})
    if (given(name) && value(name).empty()) return Failure{name, "needs a value that is not empty"};
  if (given("--scene")) o.scene = value("--scene");
  if (given("--settings")) o.settingsPath = value("--settings");
  if (given("--screenshot")) o.screenshot = value("--screenshot");
  if (given("--when")) o.shotWhen = value("--when");
  if (given("--config")) o.configPath = value("--config");
  if (given("--record")) o.recordPath = value("--record");
  if (given("--replay")) o.replayPath = value("--replay");
  if (given("--daily")) {
    std::string why;
    if (!Daily::DailyDate::Parse(value("--daily"), &why)) return Failure{"--daily", why};
    o.daily = value("--daily");
  }

  if (given("--board")) {
    std::string why;
    if (!Engine::ParseHttpAddress(value("--board"), &why)) return Failure{"--board", why};
    o.board = value("--board");
  }

  if (given("--frames") && !WholeNumber(value("--frames"), 0, kMaxFrames, o.frames))
    return Failure{"--frames", "expected a whole number from 0 to " + std::to_string(kMaxFrames)};
  if (given("--seed")) {
    if (!SeedFrom(value("--seed"), o.seed))
      return Failure{"--seed", "expected a whole number from 0 to " + std::to_string(UINT64_MAX)};
    o.seedGiven = true;
  }
  if (given("--skill") && !Fraction(value("--skill"), o.skill))
    return Failure{"--skill", "expected a decimal number from 0 to 1"};
  if (given("--runs") && !WholeNumber(value("--runs"), 1, kMaxRuns, o.runs))
    return Failure{"--runs", "expected a whole number from 1 to " + std::to_string(kMaxRuns)};
  if (given("--max-score") && !WholeNumber(value("--max-score"), 0, INT32_MAX, o.maxScore))
    return Failure{"--max-score", "expected a whole number from 0 to " + std::to_string(INT32_MAX)};
  if (given("--render-scale")) {
    if (!RenderScale(value("--render-scale"), o.renderScale))
      return Failure{"--render-scale", "expected auto or a decimal number from 0.5 to 1"};
    o.renderScaleGiven = true;
  }
  if (given("--size")) {
    if (!Size(value("--size"), o.width, o.height))
      return Failure{"--size", "expected WxH such as 540x960, each side from " + std::to_string(kMinSide) + " to " +
                                   std::to_string(kMaxSide)};
    o.sizeGiven = true;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> Parse(int argc, char** argv, Options& o) {
  CLI::App app{"Korvanta: fly the plane through the rings."};
  app.allow_extras();  // reported below, by name
  std::map<std::string, std::string> text;
  auto valued = [&](const char* name, const std::string& help) {
    return app.add_option(name, text[name], help)->type_name("");
  };
  app.add_flag("--headless", o.headless, "Run with no window, no GPU and no sound")->disable_flag_override();
  valued("--scene", "Scene to load (Game, Demo, StageSelect, AdsTest)")->type_name("NAME");
  valued("--frames", "Frames to step headless, 0 to " + std::to_string(kMaxFrames) + " (an hour at 60 per second)")
      ->type_name("N");
  CLI::Option* press =
      app.add_option("--press", o.presses, "Press a UI element by its full path (repeatable)")->type_name("PATH");
  std::vector<std::string> typed;
  CLI::Option* type =
      app.add_option("--type", typed, "Type text into the focused text field (repeatable; in turn with --press)")
          ->type_name("TEXT");
  app.add_flag("--dump-ui", o.dumpUi, "Print every shown UI element after the frames")->disable_flag_override();
  valued("--settings", "Settings file (default: the user's data folder)")->type_name("PATH");
  valued("--seed", "Seed of the random source, 0 to " + std::to_string(UINT64_MAX))->type_name("N");
  app.add_flag("--autopilot", o.autopilot, "Let the autopilot play")->disable_flag_override();
  valued("--skill", "Autopilot skill, 0 (hopeless) to 1 (rarely dies)")->type_name("0..1");
  valued("--runs", "Runs the autopilot plays, 1 to " + std::to_string(kMaxRuns))->type_name("N");
  valued("--max-score", "Autopilot: end a run at this score (0: play to the crash)")->type_name("N");
  app.add_flag("--json", o.json, "Autopilot: one JSON object per run")->disable_flag_override();
  valued("--screenshot", "Render offscreen and write a PNG")->type_name("FILE");
  valued("--when", "Screenshot: play until this element (full path, or path=text) is shown, then half a second more")
      ->type_name("PATH");
  valued("--size", "Window or screenshot size WxH, each side " + std::to_string(kMinSide) + " to " +
                       std::to_string(kMaxSide) + " (default 540x960)")
      ->type_name("WxH");
  valued("--render-scale",
         "The 3D scene's resolution, a share of the window from 0.5 to 1, or auto (chosen to hold 60 frames a "
         "second; the default, and a screenshot's 1)")
      ->type_name("auto|0.5..1");
  valued("--config", "Deployment configuration file (key=value lines)")->type_name("FILE");
  valued("--board", "The day's board to send daily tries to (http:// or https://, host[:port])")->type_name("URL");
  valued("--daily", "Fly that day's daily tunnel (UTC date)")->type_name("YYYY-MM-DD");
  valued("--record", "Write the last daily try's record to this file at the end")->type_name("FILE");
  valued("--replay", "Replay a daily record and print its score (--json: one object)")->type_name("FILE");
  app.add_option("--set", o.sets, "Override one configuration value, key=value (repeatable)")->type_name("KEY=VALUE");
  app.add_flag("--verbose", o.verbose, "Tell on standard error what the ad network does and every settings write")
      ->disable_flag_override();
  std::optional<Failure> failure;
  try {
    app.parse(argc, argv);
    failure = Check(app, o, text);
    // Typing goes where the presses before it have put the focus.
    size_t pressed = 0, next = 0;
    for (const CLI::Option* given : app.parse_order()) {
      if (given == press) ++pressed;
      if (given == type && next < typed.size()) o.typing.push_back({pressed, typed[next++]});
    }
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    failure = FromCli(app, e);
  }
  if (!failure) return std::nullopt;
  std::fprintf(stderr, "korvanta: %s: %s\n", failure->option.c_str(), failure->reason.c_str());
  return 2;
}

}  // namespace Korvanta::App
