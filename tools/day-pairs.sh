#!/usr/bin/env bash
# Compares two builds (or one build with two data folders) on whole headless days with the
# bot: runs A and B in turn, PAIRS times each (default 12), and prints each one's median wall
# time and the median of the pairs' ratios A/B. Taking the ratio pair by pair keeps it
# meaningful while a shared machine's speed drifts. Each run starts on a fresh data folder
# made under its side's DATA root (default: the system's temporary folder).
# Usage: tools/day-pairs.sh [--pairs N] [--levels "1 4 7 10"] [--seed S]
#          [--data-a DIR] [--data-b DIR] SALON_A SALON_B
#   e.g. tools/day-pairs.sh build/release/salon ../old/build/release/salon
#        tools/day-pairs.sh --data-a /tmp --data-b /dev/shm build/release/salon build/release/salon
set -euo pipefail
pairs=12 levels="1 4 7 10" seed=2 data_a="${TMPDIR:-/tmp}" data_b="${TMPDIR:-/tmp}"
usage() {
  echo "usage: tools/day-pairs.sh [--pairs N] [--levels \"1 4\"] [--seed S] [--data-a DIR]" \
    "[--data-b DIR] SALON_A SALON_B" >&2
  exit 2
}
while [[ $# -gt 0 && "$1" == --* ]]; do
  [[ $# -ge 2 ]] || usage
  case "$1" in
    --pairs) pairs="$2" ;;
    --levels) levels="$2" ;;
    --seed) seed="$2" ;;
    --data-a) data_a="$2" ;;
    --data-b) data_b="$2" ;;
    *) usage ;;
  esac
  shift 2
done
[[ $# -eq 2 ]] || usage
[[ "$pairs" =~ ^[1-9][0-9]*$ ]] || usage
[[ -n "${EPOCHREALTIME:-}" ]] || { echo "day-pairs: needs bash 5 (EPOCHREALTIME)" >&2; exit 1; }
salon_a="$1" salon_b="$2"

# Prints the wall seconds of one day played by $1 with its data folder under $2.
run() {
  local data start end
  data="$(mktemp -d -p "$2")"
  start=$EPOCHREALTIME
  "$1" --headless --autoplay --scene "$level" --seed "$seed" --data-dir "$data" >/dev/null 2>&1 ||
    { echo "day-pairs: $1 failed on level $level" >&2; rm -rf "$data"; exit 1; }
  end=$EPOCHREALTIME
  rm -rf "$data"
  awk -v a="${start/,/.}" -v b="${end/,/.}" 'BEGIN {printf "%.6f\n", b - a}'
}

median() { sort -g | awk '{ v[NR] = $1 } END {
  print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%-6s %10s %10s %9s %16s\n' level "A ms" "B ms" "A/B" "A/B spread"
for level in $levels; do
  walls_a=() walls_b=() ratios=()
  run "$salon_a" "$data_a" >/dev/null  # one of each to warm the caches, not counted
  run "$salon_b" "$data_b" >/dev/null
  for _ in $(seq 1 "$pairs"); do
    a="$(run "$salon_a" "$data_a")"
    b="$(run "$salon_b" "$data_b")"
    walls_a+=("$a") walls_b+=("$b")
    ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.4f", a / b}')")
  done
  ma="$(printf '%s\n' "${walls_a[@]}" | median)"
  mb="$(printf '%s\n' "${walls_b[@]}" | median)"
  mr="$(printf '%s\n' "${ratios[@]}" | median)"
  spread="$(printf '%s\n' "${ratios[@]}" | sort -g | sed -n '1p;$p' | paste -sd-)"
  awk -v l="$level" -v a="$ma" -v b="$mb" -v r="$mr" -v s="$spread" \
    'BEGIN {printf "%-6s %10.1f %10.1f %9.3f %16s\n", l, a * 1000, b * 1000, r, s}'
done
echo "load average $(cut -d' ' -f1-3 /proc/loadavg), $pairs pairs a level, seed $seed"
