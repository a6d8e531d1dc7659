#pragma once
#include "app/Options.h"

namespace Korvanta::App {
// Opens the game's window and plays until it is closed; returns the exit status.
int RunWindow(const Options& options);
}  // namespace Korvanta::App
