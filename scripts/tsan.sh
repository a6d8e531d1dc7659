#!/usr/bin/env bash
# ThreadSanitizer on the tests that run worlds side by side: two games in one process
# (tests/app/TwoWorldsTest.cpp) and the board's replays in its pool (tests/board/ReplayedTriesTest.cpp).
# Builds only those (preset "tsan", build/tsan). Any finding fails the run.
#   scripts/tsan.sh            (KRV_JOBS=n to use fewer cores than the machine has)
# Not part of scripts/test.sh: it costs about 7 minutes of one core's time (docs/ci.md).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KRV_JOBS:-$(nproc 2>/dev/null || echo 2)}
export ALSOFT_DRIVERS=null
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
cmake --preset tsan >/dev/null
cmake --build build/tsan -j "$jobs" --target two_worlds_tests board_replay_tests
build/tsan/tests/app/two_worlds_tests
build/tsan/tests/board/board_replay_tests
echo "ThreadSanitizer: clean."
