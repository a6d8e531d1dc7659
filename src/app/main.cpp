// korvanta: the game's one entry point on the desktop and headless.

#include "app/AutopilotCommand.h"
#include "app/Headless.h"
#include "app/Options.h"
#ifdef KRV_WINDOW
#include "app/Screenshot.h"
#include "app/Window.h"
#endif

int main(int argc, char** argv) {
  Korvanta::App::Options options;
  // The 0 from --help also ends the program here, because the test is whether a status exists, not
  // its value.
  if (auto status = Korvanta::App::Parse(argc, argv, options)) return *status;
#ifdef KRV_WINDOW
  // Tested first, so a screenshot path takes precedence over --headless.
  if (!options.screenshot.empty()) return Korvanta::App::RunScreenshot(options);
  if (!options.headless) return Korvanta::App::RunWindow(options);
#endif
  if (options.autopilot) return Korvanta::App::RunAutopilot(options);
  return Korvanta::App::RunHeadless(options);
}
