#!/usr/bin/env bash
# The browser tests of the web build: installs the test's npm packages from the lock file, builds
# the page, and runs the tests in the system's Chromium (headless, a phone's screen and touch).
#   tests/web/run.sh                 the web preset's build (build/web)
#   KRV_WEB_BUILD=dir tests/web/run.sh   another emscripten build folder (configured if needed)
#   KRV_WEB_TIMEOUT_SCALE=3 ...      more patience on a slow machine
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
cd "$repo"
scripts/deps.sh web
export NODE_PATH=/usr/share/nodejs  # emscripten's own tools need it; never set EM_CACHE
build=${KRV_WEB_BUILD:-build/web}
if [ "$build" = build/web ]; then
  emcmake cmake --preset web >/dev/null
elif [ ! -f "$build/CMakeCache.txt" ]; then
  emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target korvanta_web_site -j "$(nproc 2>/dev/null || echo 2)"
cd "$here"
if [ ! -d node_modules/playwright-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
export KRV_WEB_SITE="$repo/$build/site"
case "$build" in /*) KRV_WEB_SITE="$build/site" ;; esac
# On a machine of few cores the page runs slower than real time at moments (a build may just have
# ended, or run beside it): waits get more patience there, which costs nothing when they pass.
if [ -z "${KRV_WEB_TIMEOUT_SCALE:-}" ] && [ "$(nproc 2>/dev/null || echo 2)" -le 4 ]; then
  export KRV_WEB_TIMEOUT_SCALE=2
fi
# Playwright must not look for (or download) a browser of its own.
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
exec node --test --test-concurrency=1 --test-timeout=900000 ./*.test.mjs
