#!/bin/sh
# Renders every day of the salon as the bot plays it, mid-day and at its results, at the
# phone sizes 1080x1920 and 1080x2340, into docs/screenshots/ as small PNGs (a third of the
# size, 256 colours), and the README's two pictures (day 10) into docs/.
#
#   tools/screenshots.sh [DAYS...]       e.g. tools/screenshots.sh 1 9 10
#
# Uses the newer of build/release/salon and build/dev/salon (build one first). Each run
# starts from a fresh save at that day, so the HUD shows the day and the room its look.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
# The newer of the release and development builds (an old binary may not know today's assets).
bin=
for candidate in "$root/build/release/salon" "$root/build/dev/salon"; do
  [ -x "$candidate" ] || continue
  if [ -z "$bin" ] || [ "$candidate" -nt "$bin" ]; then bin=$candidate; fi
done
[ -n "$bin" ] || { echo "screenshots.sh: build the game first (cmake --build --preset dev)" >&2; exit 1; }
command -v convert > /dev/null || { echo "screenshots.sh: needs ImageMagick's convert" >&2; exit 1; }

out="$root/docs/screenshots"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

days=${*:-1 2 3 4 5 6 7 8 9 10}
mid=30

# A fresh save standing at day $1.
fresh() {
  rm -rf "$work/data"
  mkdir -p "$work/data"
  printf '{"GameLevel": %s}\n' "$1" > "$work/data/prefs.json"
}

for day in $days; do
  # The bot plays the day once to learn when it presses the next-level button; the results
  # picture is taken 0.7 s later, while the panel still shows (the next day loads at 0.75 s).
  fresh "$day"
  # (A day the bot cannot finish stops at ten minutes of game time.)
  "$bin" --headless --autoplay --scene "$day" --data-dir "$work/data" --log "$work/day.log" \
    --max-time 600 > /dev/null 2>&1 || true
  done_at=$(tail -n 1 "$work/day.log" | cut -d' ' -f1)
  results=$(awk -v t="$done_at" 'BEGIN { printf "%.3f", t + 0.7 }')
  for size in 1080x1920 1080x2340; do
    for moment in mid results; do
      at=$mid
      [ "$moment" = results ] && at=$results
      fresh "$day"
      "$bin" --headless --render --autoplay --days 2 --scene "$day" --size "$size" \
        --data-dir "$work/data" --screenshot "$work/shot.png" --screenshot-at "$at" \
        > /dev/null 2>&1
      name=$(printf 'day%02d-%s-%s.png' "$day" "$moment" "$size")
      convert "$work/shot.png" -resize 33.333% -colors 256 "PNG8:$out/$name"
      if [ "$day" = 10 ] && [ "$size" = 1080x1920 ]; then
        readme=screenshot-day.png
        [ "$moment" = results ] && readme=screenshot-success.png
        convert "$work/shot.png" -resize 50% -colors 256 "PNG8:$root/docs/$readme"
      fi
      echo "$name"
    done
  done
done
