#pragma once
// korvanta-board's command line and life: parse the options, open the database, serve until
// SIGINT or SIGTERM. The verifier is handed in so that the tests' board can run on records of
// their own.

#include "board/Verifier.h"

namespace Board {

int BoardMain(int argc, char** argv, const TryVerifier& verifier);

}  // namespace Board
