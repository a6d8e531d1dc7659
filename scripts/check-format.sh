#!/usr/bin/env bash
# Checks every C++ source against .clang-format without changing any file, and fails when any
# file deviates. The fix is `clang-format -i` on the files it names.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  echo "check-format.sh: expected no argument, got '$1'" >&2
  exit 2
fi
if ! command -v clang-format >/dev/null 2>&1; then
  echo "check-format.sh: clang-format is not installed (scripts/deps.sh installs it)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp')
out=$(clang-format --dry-run "${files[@]}" 2>&1 || true)
count=$(grep -c 'Wclang-format-violations' <<<"$out" || true)
if [ "$count" -eq 0 ]; then
  echo "Formatting: ${#files[@]} files, no deviations."
  exit 0
fi
echo "Formatting: $count deviations from .clang-format in these files:"
grep 'Wclang-format-violations' <<<"$out" | cut -d: -f1 | sort | uniq -c
echo "Fix with: clang-format -i <file>..." >&2
exit 1
