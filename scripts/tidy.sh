#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) on the C++ files this branch changes against main, or on the
# files named, with the native build's compile commands. Headers are checked as part of the
# compiled files that include them.
#   scripts/tidy.sh                 files changed against main (KRV_TIDY_BASE to compare with another)
#   scripts/tidy.sh --all           every source file
#   scripts/tidy.sh FILE...         these files
set -euo pipefail
cd "$(dirname "$0")/.."
db=build/native
if [ ! -f "$db/compile_commands.json" ]; then
  echo "tidy.sh: no $db/compile_commands.json; run: cmake --preset native" >&2
  exit 1
fi
if ! command -v clang-tidy >/dev/null 2>&1; then
  echo "tidy.sh: clang-tidy is not installed (scripts/deps.sh installs it)" >&2
  exit 1
fi
if [ "${1:-}" = --all ]; then
  mapfile -t files < <(git ls-files 'src/*.cpp' 'tests/*.cpp' 'bench/*.cpp')
elif [ $# -gt 0 ]; then
  files=("$@")
else
  base=$(git merge-base HEAD "${KRV_TIDY_BASE:-main}")
  mapfile -t files < <(git diff --name-only --diff-filter=d "$base" -- 'src/*.cpp' 'tests/*.cpp' 'bench/*.cpp')
fi
# Only files the build compiles have compile commands; the rest (headers, the web target's files)
# are checked where a compiled file includes them.
compiled=()
for f in "${files[@]}"; do
  case "$f" in *.h) continue ;; esac
  grep -qF "\"file\": \"$PWD/$f\"" "$db/compile_commands.json" && compiled+=("$f")
done
if [ ${#compiled[@]} -eq 0 ]; then
  echo "tidy.sh: no compiled file to check"
  exit 0
fi
echo "tidy.sh: ${#compiled[@]} files"
jobs=${KRV_JOBS:-$(nproc 2>/dev/null || echo 2)}
if ! printf '%s\n' "${compiled[@]}" | xargs -P "$jobs" -n 4 clang-tidy -p "$db" --quiet 2>/dev/null; then
  echo "tidy.sh: findings above (fix them, or for style noise adjust .clang-tidy)" >&2
  exit 1
fi
echo "tidy.sh: no findings"
