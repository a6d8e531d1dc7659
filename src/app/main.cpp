// korvanta: the game's one entry point on the desktop and headless.

#include "app/AutopilotCommand.h"
#include "app/DailyCommand.h"
#include "app/Headless.h"
#include "app/Options.h"
#ifdef KRV_WINDOW
#include "app/Screenshot.h"
#include "app/Window.h"
#endif

int main(int argc, char** argv) {
  Korvanta::App::Options options;
  if (auto status = Korvanta::App::Parse(argc, argv, options)) return *status;
  if (!options.replayPath.empty()) return Korvanta::App::RunReplay(options);
  int status = 0;
#ifdef KRV_WINDOW
  if (!options.screenshot.empty())
    status = Korvanta::App::RunScreenshot(options);
  else if (!options.headless)
    status = Korvanta::App::RunWindow(options);
  else
#endif
    status = options.autopilot ? Korvanta::App::RunAutopilot(options) : Korvanta::App::RunHeadless(options);
  if (status == 0 && !options.recordPath.empty()) status = Korvanta::App::WriteLastTry(options);
  return status;
}
