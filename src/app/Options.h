#pragma once
// The command line of `korvanta`.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Korvanta::App {

struct Options {
  bool headless = false;
  std::string scene;  // empty: the default scene
  // The page's address: a scene that is not ours opens the default one (a reload of the same
  // address could never start), as other bad address values are left out.
  bool unknownSceneOpensDefault = false;
  int frames = -1;                   // frames to step headless; -1: the mode's own default
  std::vector<std::string> presses;  // full element paths pressed in order (--press)
  // Text typed into the focused text field (--type), each after that many of the presses.
  struct Typing {
    size_t afterPresses = 0;
    std::string text;
  };
  std::vector<Typing> typing;
  bool dumpUi = false;
  std::string settingsPath;  // empty: the user's data folder; ":memory:" keeps nothing
  uint64_t seed = 1;
  bool seedGiven = false;
  // Autopilot.
  bool autopilot = false;
  float skill = 0.9f;
  int runs = 1;
  int maxScore = 0;  // autopilot: end a run at this score (0: play to the crash)
  bool json = false;
  // Window and screenshots.
  std::string screenshot;  // PNG path
  std::string shotWhen;    // element path: the screenshot is taken once it is shown
  int width = 540, height = 960;
  bool sizeGiven = false;
  // --render-scale: nullopt is "auto"; unset, the window follows the stored preference and a
  // screenshot draws at 1.
  std::optional<float> renderScale;
  bool renderScaleGiven = false;
  // The daily flight.
  std::string daily;              // YYYY-MM-DD: fly that day's tunnel (checked by the parser)
  std::string recordPath;         // where the last daily try's record is written at the end
  std::string replayPath;         // a record to replay instead of playing
  std::string configPath;         // deployment values (app keys, event tokens)
  std::string board;              // the day's board's address (checked by the parser); "" for the configuration's
  std::vector<std::string> sets;  // key=value overrides of configuration
  bool verbose = false;           // the debug log and every settings write on standard error
};

// What the command line accepts. A frame count beyond an hour of game time, or a picture
// larger than 4096 on a side (an offscreen 8192 x 8192 took 3 GB), is a mistake, not a wish.
inline constexpr int kMaxFrames = 60 * 60 * 60;
inline constexpr int kMinSide = 64, kMaxSide = 4096;
inline constexpr int kMaxRuns = 100000;

// Parses argv. --help prints the options and gives 0; a bad option or value prints one line
// naming the option and gives 2; otherwise nullopt and the game goes on.
std::optional<int> Parse(int argc, char** argv, Options& out);

}  // namespace Korvanta::App
