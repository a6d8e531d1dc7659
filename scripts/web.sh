#!/usr/bin/env bash
# Builds the phone game's page into build/web/site and serves it on http://127.0.0.1:8080/.
#   scripts/web.sh                 build, then serve until Ctrl+C
#   scripts/web.sh --build-only    build only
#   scripts/web.sh --port 9000     another port
#   scripts/web.sh --host 0.0.0.0  serve to the local network too, to open it on a phone
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080 host=127.0.0.1 serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --port) port=${2:?--port needs a number}; shift ;;
    --host) host=${2:?--host needs an address}; shift ;;
    -h|--help) sed -n '2,6p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
scripts/deps.sh web
export NODE_PATH=/usr/share/nodejs  # emscripten's own tools need it; never set EM_CACHE
emcmake cmake --preset web >/dev/null
cmake --build build/web --target korvanta_web_site -j "$(nproc 2>/dev/null || echo 2)"
echo "Built build/web/site ($(du -ch build/web/site/korvanta.js build/web/site/korvanta.wasm | tail -1 | cut -f1) of module)"
[ "$serve" = 1 ] || exit 0
exec node web/serve.mjs build/web/site "$port" "$host"
