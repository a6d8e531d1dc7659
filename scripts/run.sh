#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it: in its window when there is a display,
# and otherwise (a server, CI, a plain ssh session) headless, where the autopilot plays a few runs
# from the menu through the end screens and prints what happened in each.
#   scripts/run.sh                    play, or the headless run when there is no display
#   scripts/run.sh --headless ...     any options of korvanta (README.md lists them)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh native
cmake --preset native >/dev/null
cmake --build build/native --target korvanta -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
game=build/native/src/app/korvanta
if [ $# -gt 0 ]; then exec "$game" "$@"; fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then exec "$game"; fi
echo "run.sh: no display here, so the autopilot plays headless (scripts/run.sh --help for the options)" >&2
exec "$game" --headless --autopilot --runs 3 --settings :memory:
