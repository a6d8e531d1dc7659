#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) with the native build's compile commands. Headers are checked as
# part of the compiled files that include them: a changed header brings in every compiled file
# that includes it (by the build's own dependency lists).
#   scripts/tidy.sh                 files changed against main (KRV_TIDY_BASE to compare with another)
#   scripts/tidy.sh --ci            what the test run checks: the files changed since the last full
#                                   pass recorded in .ci/tidy-base, or every file when that pass is
#                                   unknown or stale (.clang-tidy or clang-tidy changed)
#   scripts/tidy.sh --all           every source file
#   scripts/tidy.sh --all --record  every source file, and when none has a finding, records this
#                                   commit in .ci/tidy-base (commit that file with the tree clean)
#   scripts/tidy.sh FILE...         these files
set -euo pipefail
cd "$(dirname "$0")/.."
db=build/native
record=.ci/tidy-base
if [ ! -f "$db/compile_commands.json" ]; then
  echo "tidy.sh: no $db/compile_commands.json; run: cmake --preset native" >&2
  exit 1
fi
if ! command -v clang-tidy >/dev/null 2>&1; then
  echo "tidy.sh: clang-tidy is not installed (scripts/deps.sh installs it)" >&2
  exit 1
fi
version=$(clang-tidy --version | sed -n 's/.*LLVM version \([0-9.]*\).*/\1/p' | head -n 1)
sources() { git ls-files 'src/*.cpp' 'tests/*.cpp' 'bench/*.cpp'; }

# The compiled files that are, or include, one of the files named on standard input, from the
# dependency lists of the last build (ninja -t deps); where there are none, the named files alone.
including() {
  local changed
  changed=$(mktemp)
  cat >"$changed"
  if [ -f "$db/.ninja_deps" ] && command -v ninja >/dev/null 2>&1; then
    ninja -C "$db" -t deps 2>/dev/null | awk -v root="$PWD/" -v list="$changed" '
      BEGIN { while ((getline f < list) > 0) want[root f] = 1 }
      /^[^ ]/ { source = "" ; next }
      /^    / { sub(/^    /, ""); if (source == "") source = $0; if ($0 in want) hit[source] = 1 }
      END { for (s in hit) { sub("^" root, "", s); print s } }'
  fi
  grep -E '\.cpp$' "$changed" || true
  rm -f "$changed"
}

recordAfter=0
case "${1:-}" in
  --all)
    [ "${2:-}" = --record ] && recordAfter=1
    mapfile -t files < <(sources)
    ;;
  --ci)
    base=$(sed -n 's/^commit //p' "$record" 2>/dev/null || true)
    was=$(sed -n 's/^clang-tidy //p' "$record" 2>/dev/null || true)
    if [ -z "$base" ] || ! git cat-file -e "$base^{commit}" 2>/dev/null; then
      echo "tidy.sh: no full pass recorded in $record that this clone has: every file"
      mapfile -t files < <(sources)
    elif [ "$was" != "$version" ]; then
      echo "tidy.sh: the full pass of $record was made with clang-tidy $was, this is $version: every file"
      mapfile -t files < <(sources)
    elif ! git diff --quiet "$base" -- .clang-tidy; then
      echo "tidy.sh: .clang-tidy changed since the full pass of $record: every file"
      mapfile -t files < <(sources)
    else
      echo "tidy.sh: the files changed since the full pass at ${base:0:10} ($record)"
      mapfile -t files < <(git diff --name-only --diff-filter=d "$base" -- 'src/*' 'tests/*' 'bench/*' |
                           grep -E '\.(cpp|h)$' | including | sort -u)
    fi
    ;;
  "")
    base=$(git merge-base HEAD "${KRV_TIDY_BASE:-main}")
    mapfile -t files < <(git diff --name-only --diff-filter=d "$base" -- 'src/*' 'tests/*' 'bench/*' |
                         grep -E '\.(cpp|h)$' | including | sort -u)
    ;;
  *) files=("$@") ;;
esac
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
if [ "$recordAfter" = 1 ]; then
  if [ -n "$(git status --porcelain -- src tests bench .clang-tidy scripts/tidy.sh)" ]; then
    echo "tidy.sh: not recorded: the checked files differ from HEAD (commit them first)" >&2
    exit 1
  fi
  printf 'commit %s\nclang-tidy %s\n' "$(git rev-parse HEAD)" "$version" >"$record"
  echo "tidy.sh: recorded in $record; commit it"
fi
