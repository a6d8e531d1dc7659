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
  shot chestroom "$size" --autopilot --skill 0.5 --when ChestRoom  # a level-up in the first run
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
# The first minute and the feedback, at two phone sizes.
lv=$(mktemp -d)
level() {  # a settings file one run short of a level-up, with gems to spend in the store
  rm -f "$lv/s.db"
  sqlite3 "$lv/s.db" "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL);
    INSERT INTO settings VALUES ('_currentLevelMiles','int',10), ('_totalGems','int',400);"
  echo "$lv/s.db"
}
feel() {  # name size args... (with its own settings)
  local name=$1 size=$2
  shift 2
  "$k" --screenshot "$here/$name-$size.png" --size "$size" "$@" 2>/dev/null | grep '^screenshot:'
}
for size in 360x640 390x844; do
  shot menu-frame30 "$size" --frames 30
  shot menu-frame300 "$size" --frames 300
  shot hint "$size" --press Canvas/MainMenu/Start/ButtonStart --frames 40
  shot crash "$size" --seed 1 --press Canvas/MainMenu/Start/ButtonStart --frames 330
  # The crash's moment, frame by frame: the hit wall marked, the plane in pieces, then the offer.
  for f in 331 335 342 352 365; do
    shot crash-strip-$f "$size" --seed 1 --press Canvas/MainMenu/Start/ButtonStart --frames $f
  done
  shot settings "$size" --press Canvas/MainMenu/Settings/ButtonSettings
  shot store-short "$size" --press Canvas/MainMenu/Store/ButtonStore --press Store/Items/Item2/Button
  shot revive-offer "$size" --autopilot --skill 0 --when Canvas/GameOver
  shot revive-timeout "$size" --seed 1 --frames 1000 --press Canvas/MainMenu/Start/ButtonStart
  shot gem-count "$size" --autopilot --skill 0.6 --when "Canvas/GameOver/SkipCount"
  shot theme-12 "$size" --autopilot --skill 1 --when "Canvas/Game/Score/Text=12"
  if command -v sqlite3 >/dev/null; then
    feel levelup "$size" --settings "$(level)" --autopilot --skill 0 \
      --when "Canvas/GameOver/ProgressBar/BarBg/lvlNext=2" --press Canvas/GameOver/Title
    feel chest-open "$size" --settings "$(level)" --autopilot --skill 0 \
      --when "ChestRoom/Panel/Buttons/PicksLeft/Text=2 Picks left"
    feel purchase "$size" --settings "$(level)" --press Canvas/MainMenu/Store/ButtonStore \
      --press Store/Items/Item2/Button --press Store/Buttons/BuyButton
  fi
done
rm -rf "$lv"
