#!/usr/bin/env bash
# Installs what the build needs on Debian 12 and is not there yet. As root it uses apt-get (and
# runs `apt-get update` only when an install needs it); otherwise it names what is missing and
# stops.
#   scripts/deps.sh [native|web|all]     (default: native)
#   KRV_DEPS_CHECK=1 scripts/deps.sh all   only tell what is missing; install nothing
set -euo pipefail
what=${1:-native}
# A new machine has the compiler, CMake, Ninja, GoogleTest, Google Benchmark, SQLite, the GLES
# headers, fonts, python3, node and npm; they are checked all the same.
native=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev sqlite3
        libgles-dev libegl-dev libglfw3-dev libopenal-dev libglm-dev libstb-dev libcli11-dev
        clang-format clang-tidy libgl1-mesa-dri libegl-mesa0 xvfb xauth fonts-dejavu-core libnoise-dev python3
        libcpp-httplib-dev nlohmann-json3-dev libssl-dev libpq-dev postgresql)
# The board server: cpp-httplib, nlohmann-json, OpenSSL's hash, libpq; postgresql is the server
# its tests start a cluster of (tests/board/with-postgres.sh).
# python3-fonttools cuts the fonts down for the page (without it the page embeds the full files);
# librsvg2-bin (rsvg-convert) draws the app icons from web/*.svg.
web=(emscripten chromium python3-fonttools librsvg2-bin)
case "$what" in
  native) pkgs=("${native[@]}") ;;
  web|all) pkgs=("${native[@]}" "${web[@]}") ;;
  *) echo "deps.sh: expected native, web or all, got '$what'" >&2; exit 2 ;;
esac
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js and npm may come from outside Debian (npm inside the nodejs package): a working
# command counts, and Debian's packages are only asked for when there is none, so that an
# installed Node.js is never replaced.
if [ "$what" != native ]; then
  command -v node >/dev/null 2>&1 || missing+=(nodejs)
  command -v npm >/dev/null 2>&1 || missing+=(npm)
fi
[ ${#missing[@]} -eq 0 ] && exit 0
if [ -n "${KRV_DEPS_CHECK:-}" ]; then
  echo "missing: ${missing[*]}"
  exit 1
fi
if [ "$(id -u)" != 0 ]; then
  echo "These packages are missing; install them and run again:" >&2
  echo "  sudo apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt=(apt-get -y -q --no-install-recommends -o DPkg::Lock::Timeout=600)
log=$(mktemp)
# Package lists may be missing or stale on a new machine: update once when the first try fails.
if ! "${apt[@]}" install "${missing[@]}" </dev/null >"$log" 2>&1; then
  if ! apt-get -q -o DPkg::Lock::Timeout=600 update </dev/null >"$log" 2>&1 ||
     ! "${apt[@]}" install "${missing[@]}" </dev/null >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    rm -f "$log"
    echo "deps.sh: could not install ${missing[*]}" >&2
    exit 1
  fi
fi
rm -f "$log"
