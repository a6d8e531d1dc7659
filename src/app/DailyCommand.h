#pragma once
// The daily flight's command line: --replay FILE (with --json) and --record FILE.

#include "app/Options.h"

namespace Korvanta::App {

// Replays the record at options.replayPath and prints its score: 0 when the replay agrees with
// the record, 1 when it does not, 2 when the file cannot be read or the record is refused.
int RunReplay(const Options& options);

// Writes the last daily try's record to options.recordPath (whole or not at all): 0 when written,
// 1 when no try was finished or the file cannot be written.
int WriteLastTry(const Options& options);

}  // namespace Korvanta::App
