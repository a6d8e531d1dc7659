#!/usr/bin/env bash
# Installs what the build needs on Debian 12. As root it uses apt-get; otherwise it names the
# packages that are missing and stops.
#   scripts/deps.sh [native|web|all]
set -euo pipefail
what=${1:-native}
native=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev sqlite3
        libgles-dev libegl-dev libglfw3-dev libopenal-dev libglm-dev libstb-dev libcli11-dev
        libgl1-mesa-dri libegl-mesa0 xvfb xauth fonts-dejavu-core libnoise-dev)
web=(emscripten nodejs npm chromium)
pkgs=("${native[@]}")
case "$what" in
  web) pkgs+=("${web[@]}") ;;
  all) pkgs+=("${web[@]}") ;;
esac
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" = 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null 2>&1 || {
    apt-get update >/dev/null && apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null
  }
else
  echo "These packages are missing; install them and run again:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
