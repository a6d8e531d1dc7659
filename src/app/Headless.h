#pragma once
#include "app/Options.h"

namespace Korvanta::App {
// Steps the chosen scene with no window and reports what ran; returns the exit status.
int RunHeadless(const Options& options);
}  // namespace Korvanta::App
