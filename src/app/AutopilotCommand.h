#pragma once
#include "app/Options.h"

namespace Korvanta::App {
// `korvanta --headless --autopilot`: boots the game and prints one line per run; returns the
// exit status (1 when a run got stuck).
int RunAutopilot(const Options& options);
}  // namespace Korvanta::App
