#!/usr/bin/env bash
# How much faster than real time the bot plays each day headless, process start included:
# for every level and seed, (game seconds of the day) / (wall seconds of the whole process),
# each seed's process timed TRIES times (default 3) and the fastest kept (other work on the
# machine only ever slows a run down). Prints per level the median over the seeds with its
# spread (slowest to fastest seed), then the median over every level and seed, and the
# machine's load average before and after, since a shared machine's speed varies with it.
# Usage: tools/day-speed.sh [path/to/salon]  (default: the release build)
#   SEEDS="1 2 3 4 5" and TRIES=3 by default.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
salon="${1:-$root/build/release/salon}"
seeds="${SEEDS:-1 2 3 4 5}"
tries="${TRIES:-3}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
levels="$(grep -c '"scenes/Level' "$root/assets/build.json")"
load() { cut -d' ' -f1-3 /proc/loadavg; }
# The times are read from the shell's own clock (bash 5): starting `date` for each reading
# would add a process start of its own, a millisecond or two here, to every run.
[[ -n "${EPOCHREALTIME:-}" ]] || { echo "day-speed: needs bash 5 (EPOCHREALTIME)"; exit 1; }
load_before="$(load)"
printf '%-6s %10s %10s %8s %16s\n' level "game s" "wall ms" speed "spread"
for level in $(seq 1 "$levels"); do
  ratios=()
  for seed in $seeds; do
    best=""
    for _ in $(seq 1 "$tries"); do
      rm -rf "$data/$seed"
      start=$EPOCHREALTIME
      "$salon" --headless --autoplay --scene "$level" --seed "$seed" --data-dir "$data/$seed" \
        >/dev/null 2>"$data/log"
      end=$EPOCHREALTIME
      best=$(awk -v a="${start/,/.}" -v b="${end/,/.}" -v best="$best" \
        'BEGIN {t = b - a; if (best == "" || t < best) best = t; printf "%.6f", best}')
    done
    game=$(tail -1 "$data/log" | awk '{print $1}')
    ratio="$(awk -v g="$game" -v t="$best" 'BEGIN {printf "%.1f %.1f %.0f", g, t * 1000, g / t}')"
    ratios+=("$ratio")
    echo "$ratio" | awk '{print $3}' >>"$data/all"
  done
  # The median run by speed, and the slowest and fastest seed.
  printf '%s\n' "${ratios[@]}" | sort -k3 -n |
    awk -v l="$level" '{ g[NR] = $1; w[NR] = $2; s[NR] = $3 } END {
      m = int((NR + 1) / 2)
      printf "%-6s %10s %10s %7sx %16s\n", l, g[m], w[m], s[m], s[1] "-" s[NR] "x" }'
done
sort -n "$data/all" | awk '{ v[NR] = $1 } END {
  m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
  printf "all    median %.0fx over %d runs (%.0f-%.0fx)\n", m, NR, v[1], v[NR] }'
echo "load average $load_before before, $(load) after, on $(nproc) cores"
