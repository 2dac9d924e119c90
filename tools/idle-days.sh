#!/usr/bin/env bash
# Checks that no day can go on for ever: every level is started with one tap and then left
# alone, for each seed, and must end in "Game Success!" within 600 s of game time (every
# customer then runs out of patience, leaves and is counted). Prints the days that did not
# end and exits 1 if there were any.
# Usage: tools/idle-days.sh [--seeds N|--sample] [path/to/salon]
#   --seeds N  seeds 1..N of every level (default 60)
#   --sample   a quick sample for CI: seeds 1..3 of every level
# The runs share the machine's cores through xargs (IDLE_DAYS_JOBS, default 4).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seeds=60
if [[ "${1:-}" == "--seeds" ]]; then
  seeds="$2"
  shift 2
elif [[ "${1:-}" == "--sample" ]]; then
  seeds=3
  shift
fi
salon="${1:-$root/build/dev/salon}"
jobs="${IDLE_DAYS_JOBS:-4}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '0.5 tap 540 960\n' >"$work/tap.txt"
levels="$(grep -c '"scenes/Level' "$root/assets/build.json")"

# One day: level and seed in, "level seed ok|stuck finished/customers" out.
day() {
  local level="$1" seed="$2" dir="$work/$1-$2"
  mkdir -p "$dir"
  "$SALON" --headless --scene "$level" --seed "$seed" --input "$WORK/tap.txt" --max-time 600 \
    --data-dir "$dir" --log "$dir/log" >/dev/null 2>&1 || true
  local finished
  finished="$(grep -c 'GameManager: Customer Finished!' "$dir/log" || true)"
  if grep -q 'Game Success!' "$dir/log"; then
    echo "$level $seed ok $finished"
  else
    echo "$level $seed stuck $finished"
  fi
  rm -rf "$dir"
}
export -f day
export SALON="$salon" WORK="$work"

for level in $(seq 1 "$levels"); do
  for seed in $(seq 1 "$seeds"); do echo "$level $seed"; done
done | xargs -P "$jobs" -n 2 bash -c 'day "$0" "$1"' >"$work/results"

stuck="$(grep -c ' stuck ' "$work/results" || true)"
total="$(wc -l <"$work/results")"
sort -n -k1,1 -k2,2 "$work/results" | awk '$3 == "stuck" {print "stuck: level " $1 " seed " $2 " (" $4 " finished)"}'
echo "idle days: $((total - stuck)) of $total ended in success within 600 s"
[[ "$stuck" -eq 0 ]]
