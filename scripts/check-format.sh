#!/usr/bin/env bash
# Checks every C++ source against .clang-format without changing any file.
#   scripts/check-format.sh            fails when any file deviates
#   scripts/check-format.sh --report   prints the count of deviations and succeeds
# The fix is `clang-format -i` on the files it names.
set -euo pipefail
cd "$(dirname "$0")/.."
report=0
case "${1:-}" in
  --report) report=1 ;;
  "") ;;
  *) echo "check-format.sh: expected no argument or --report, got '$1'" >&2; exit 2 ;;
esac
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
[ "$report" -eq 1 ] && exit 0
echo "Fix with: clang-format -i <file>..." >&2
exit 1
