#!/usr/bin/env bash
# Builds the browser's settings store with the web toolchain and runs it under node against a
# stand-in localStorage. Needs em++ (scripts/deps.sh web).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../../../../src" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export NODE_PATH=/usr/share/nodejs  # emscripten's own tools need it; never set EM_CACHE
mkdir -p "$out/include" && ln -s /usr/include/glm "$out/include/glm"
em++ -std=c++20 -O2 -Wall -Wextra -Werror -I "$src" -isystem "$out/include" "$here/LocalStorageCheck.cpp" \
  "$src/engine/settings/LocalStorageSettings.cpp" "$src/engine/settings/StoredText.cpp" \
  "$src/core/MemorySettings.cpp" "$src/core/SettingsMerge.cpp" "$src/core/RenderOptions.cpp" "$src/core/Numbers.cpp" \
  --pre-js "$here/fake-storage.js" -sENVIRONMENT=node -o "$out/check.js"
node "$out/check.js" | tee "$out/log"
# Each check prints "ok" or "FAIL"; the module's exit status does not reach node.
! grep -q '^FAIL' "$out/log" && grep -q '^ok stored korvanta.name' "$out/log"
