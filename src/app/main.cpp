// korvanta: the game's one entry point on the desktop and headless.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/AutopilotCommand.h"
#include "app/DailyCommand.h"
#include "app/Headless.h"
#include "app/Options.h"
#ifdef KRV_WINDOW
#include "app/Screenshot.h"
#include "app/Window.h"
#endif

namespace {

// What the program printed must have reached standard output (a full disk, a closed file):
// otherwise the run did not do what it was asked, whatever else went well.
int Finish(int status) {
  std::cout.flush();
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  if (status != 0 || (flushed && !std::ferror(stdout) && std::cout.good())) return status;
  std::fprintf(stderr, "korvanta: could not write to standard output (%s)\n",
               error ? std::strerror(error) : "what it printed is incomplete");
  return 1;
}

int Run(int argc, char** argv) {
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

}  // namespace

int main(int argc, char** argv) { return Finish(Run(argc, argv)); }
