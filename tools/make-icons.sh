#!/usr/bin/env bash
# Draws the page's home-screen icons (web/icons/) from the game itself: day 1 rendered
# headless at phone size, cropped to the first seated customer and her wish bubble.
# Needs the development build (cmake --build --preset dev) and ImageMagick.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '0.5 tap 540 960\n' >"$work/tap.txt"
build/dev/salon --headless --render --scene 1 --seed 1 --size 1080x1920 --input "$work/tap.txt" \
  --screenshot "$work/day.png" --screenshot-at 14 --max-time 14.1 2>/dev/null
mkdir -p web/icons
for size in 512 192; do
  convert "$work/day.png" -crop 330x330+110+380 +repage -resize "${size}x${size}" \
    -strip -dither None -colors 255 "PNG8:web/icons/icon-$size.png"
done
echo "web/icons: icon-512.png, icon-192.png"
