#!/usr/bin/env bash
# The sanitizer run: a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer, the
# whole test suite on it, then the autopilot under each failure the local ad network can inject
# into rewarded videos, interstitials and the banner. Any finding fails the run.
#   scripts/sanitize.sh            (KRV_JOBS=n to use fewer cores than the machine has)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KRV_JOBS:-$(nproc 2>/dev/null || echo 2)}
export ALSOFT_DRIVERS=null
# The same options as the asan test preset, for the autopilot runs outside ctest.
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
start=$SECONDS
cmake --preset asan >/dev/null
cmake --build build/asan -j "$jobs"
built=$SECONDS
# The software GL driver is unloaded when a test ends its context, and what it still held then
# reads as leaks of an unknown module. Kept loaded (after the sanitizer runtime, which must come
# first), it leaks nothing, so nothing needs suppressing.
gl=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
# The sanitizer runtime, as the asan preset's compiler links it.
asan=$(readlink -f "$(g++ -print-file-name=libasan.so)")
[ -f "$asan" ] || asan=
if [ -n "$gl" ] && [ -n "$asan" ]; then
  LD_PRELOAD="$asan:$gl" ctest --preset asan -j "$jobs"
else
  ctest --preset asan -j "$jobs"
fi
tested=$SECONDS

# One autopilot session of two runs per injected failure; "none" once for all three. A half-skilled
# pilot crashes within a minute of game time, so every session goes through the end of a run, the
# revive offer, the gems and the chest room rather than flying on for minutes.
cases=("ads.failure=none")
for kind in rewarded interstitial banner; do
  for failure in nofill showfail noclose; do cases+=("ads.$kind.failure=$failure"); done
done
logs=build/asan/autopilot
rm -rf "$logs" && mkdir -p "$logs"
printf '%s\n' "${cases[@]}" | xargs -P "$jobs" -I{} sh -c \
  'build/asan/src/app/korvanta --headless --autopilot --runs 2 --seed 11 --skill 0.5 --set "$1" >"$2/$1.log" 2>&1 \
     || { echo "sanitize.sh: the autopilot with $1 failed:"; tail -n 40 "$2/$1.log"; exit 1; }' _ {} "$logs"
echo "Sanitizers: clean; ${#cases[@]} autopilot sessions; build $((built - start)) s," \
     "tests $((tested - built)) s, autopilot $((SECONDS - tested)) s."
