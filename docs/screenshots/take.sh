#!/usr/bin/env bash
# Takes the pictures in this folder with the offscreen renderer (no display needed):
#   docs/screenshots/take.sh [path/to/korvanta]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
k=${1:-$here/../../build/native/src/app/korvanta}
shot() {  # name size args...
  local name=$1 size=$2
  shift 2
  "$k" --screenshot "$here/$name-$size.png" --size "$size" --settings :memory: "$@" 2>/dev/null | grep '^screenshot:'
}
for size in 540x960 1080x2400; do
  shot menu "$size"
  shot run "$size" --autopilot --frames 900
  shot revive "$size" --autopilot --skill 0 --when Canvas/GameOver
  shot gameover "$size" --autopilot --skill 0 --when Canvas/GameOver --press Canvas/GameOver/NoThanks/Button
  shot chestroom "$size" --autopilot --when ChestRoom
  shot store "$size" --press Canvas/MainMenu/Store/ButtonStore
done
# The result screens with the banner up (it loads ten seconds in): a small phone, a tall phone,
# a landscape window.
for size in 360x640 390x844 1280x720; do
  shot revive-banner "$size" --seed 1 --autopilot --skill 0.5 --when Canvas/GameOver
  shot gameover-banner "$size" --seed 1 --autopilot --skill 0.5 --when Canvas/GameOver --press Canvas/GameOver/NoThanks/Button
done
# One run frame per colour theme (the theme changes every five points).
for score in 2 7 12 17 22 27 32; do
  shot theme-$score 360x640 --autopilot --skill 1 --when "Canvas/Game/Score/Text=$score"
done
