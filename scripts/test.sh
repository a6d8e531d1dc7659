#!/usr/bin/env bash
# Sets up, builds and runs every test: the native build with its unit and end-to-end tests,
# the web build's compile, and the browser tests when the web page exists.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh all
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset native >/dev/null
cmake --build build/native -j "$jobs"
ALSOFT_DRIVERS=null ctest --test-dir build/native --output-on-failure -j "$jobs" --timeout 600
# The web toolchain must compile the same code (libc++ gaps show here).
export NODE_PATH=/usr/share/nodejs
emcmake cmake --preset web >/dev/null
cmake --build build/web -j "$jobs"
if [ -x tests/web/run.sh ]; then tests/web/run.sh; fi
echo "All tests passed."
