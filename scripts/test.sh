#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds and runs every test: the native build
# with its unit and end-to-end tests, clang-tidy on every file, the web build
# (the second toolchain must compile the same code), and the browser tests of the web page; then
# the sanitizer build with the whole suite and the autopilot under every injected ad failure
# (scripts/sanitize.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh all
# A file that clang-format would change fails the run.
scripts/check-format.sh
jobs=$(nproc 2>/dev/null || echo 2)
export ALSOFT_DRIVERS=null  # no sound device here: OpenAL must not go looking for one
cmake --preset native >/dev/null
cmake --build build/native -j "$jobs"
ctest --test-dir build/native --output-on-failure -j "$jobs" --timeout 600
# clang-tidy on every file (how long that takes on two cores: README).
KRV_JOBS=$jobs scripts/tidy.sh --all
export NODE_PATH=/usr/share/nodejs  # emscripten's own tools need it; never set EM_CACHE
emcmake cmake --preset web >/dev/null
cmake --build build/web -j "$jobs"
tests/engine/settings/web/run.sh  # the browser's settings store, under node
if [ -x tests/web/run.sh ]; then tests/web/run.sh; fi
scripts/sanitize.sh
echo "All tests passed."
