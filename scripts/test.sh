#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds and runs every test: the native build
# with its unit and end-to-end tests, clang-tidy on the files changed since its last full pass
# (every file when that is unknown or stale: scripts/tidy.sh --ci), the web build (the second
# toolchain must compile the same code), and the browser tests of the web page; then the
# sanitizer build with the whole suite and the autopilot under every injected ad failure
# (scripts/sanitize.sh), whose build runs beside the browser tests. Ends with what each stage took
# (how long the whole run takes on two cores: docs/ci.md).
set -euo pipefail
cd "$(dirname "$0")/.."
stages=()
stage() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  stages+=("$(printf '%-16s %5d s' "$name" $((SECONDS - start)))")
}
stage deps scripts/deps.sh all
# A file that clang-format would change fails the run.
stage format scripts/check-format.sh
jobs=$(nproc 2>/dev/null || echo 2)
export ALSOFT_DRIVERS=null  # no sound device here: OpenAL must not go looking for one
cmake --preset native >/dev/null
stage native-build cmake --build build/native -j "$jobs"
stage native-tests ctest --test-dir build/native --output-on-failure -j "$jobs" --timeout 600
stage tidy env KRV_JOBS="$jobs" scripts/tidy.sh --ci
export NODE_PATH=/usr/share/nodejs  # emscripten's own tools need it; never set EM_CACHE
emcmake cmake --preset web >/dev/null
stage web-build cmake --build build/web -j "$jobs"
stage web-settings tests/engine/settings/web/run.sh  # the browser's settings store, under node
# The browser tests wait on the page's real time, a few minutes in which the cores are mostly
# idle: the sanitizer build runs beside them at the lowest priority and takes what they leave.
cmake --preset asan >/dev/null
setsid nice -n 19 cmake --build build/asan -j "$jobs" >build/asan-build.log 2>&1 &
asanBuild=$!  # a group of its own, ended whole if the run stops first
trap 'kill -- "-$asanBuild" 2>/dev/null || true' EXIT
if [ -x tests/web/run.sh ]; then stage browser-tests tests/web/run.sh; fi
start=$SECONDS
if ! wait "$asanBuild"; then
  tail -n 40 build/asan-build.log
  echo "test.sh: the sanitizer build failed (build/asan-build.log)" >&2
  exit 1
fi
trap - EXIT
stages+=("$(printf '%-16s %5d s' sanitizer-build $((SECONDS - start))) after the browser tests")
stage sanitizers scripts/sanitize.sh
printf '%s\n' "Stages (wall time on $jobs cores):" "${stages[@]/#/  }"
echo "All tests passed."
