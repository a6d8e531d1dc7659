#pragma once
// The verifier korvanta-board runs: the daily flight's own replay.

#include <memory>

#include "board/Verifier.h"

namespace Board {

std::unique_ptr<TryVerifier> MakeReplayVerifier();

}  // namespace Board
