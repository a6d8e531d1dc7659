#!/usr/bin/env bash
# Installs what is missing, builds the day's board server and starts it (docs/board-api.md):
# by default on 127.0.0.1:8090 with an SQLite file in the user's data folder.
#   scripts/board.sh                                  serve on 127.0.0.1:8090
#   scripts/board.sh --listen 0.0.0.0:8090 --db postgresql://board@db.example/board --allow-origin https://play.example
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh native
cmake --preset native >/dev/null
cmake --build build/native --target korvanta-board -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
exec build/native/src/board/korvanta-board "$@"
