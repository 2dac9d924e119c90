#!/usr/bin/env bash
# How much faster than real time the bot plays each day headless, process start included:
# for every level, the median over seeds 1..5 of (game seconds of the day) / (wall seconds of
# the whole process), each seed's process timed three times and the fastest kept (other work
# on the machine only ever slows a run down).
# Usage: tools/day-speed.sh [path/to/salon]  (default: the release build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
salon="${1:-$root/build/release/salon}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
levels="$(grep -c '"scenes/Level' "$root/assets/build.json")"
printf '%-6s %10s %10s %8s\n' level "game s" "wall ms" speed
for level in $(seq 1 "$levels"); do
  ratios=()
  for seed in 1 2 3 4 5; do
    best=""
    for try in 1 2 3; do
      rm -rf "$data/$seed"
      start=$(date +%s.%N)
      "$salon" --headless --autoplay --scene "$level" --seed "$seed" --data-dir "$data/$seed" \
        >/dev/null 2>"$data/log"
      end=$(date +%s.%N)
      best=$(awk -v a="$start" -v b="$end" -v best="$best" \
        'BEGIN {t = b - a; if (best == "" || t < best) best = t; printf "%.6f", best}')
    done
    game=$(tail -1 "$data/log" | awk '{print $1}')
    ratios+=("$(awk -v g="$game" -v t="$best" 'BEGIN {printf "%.1f %.1f %.0f", g, t * 1000, g / t}')")
  done
  # The median run by speed.
  printf '%s\n' "${ratios[@]}" | sort -k3 -n | sed -n 3p |
    awk -v l="$level" '{printf "%-6s %10s %10s %7sx\n", l, $1, $2, $3}'
done
