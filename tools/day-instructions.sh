#!/usr/bin/env bash
# Counts the instructions of a whole headless day with the bot, process start included, for
# every level (seed 1 unless SEED says otherwise): the figure that the machine's load does
# not move, to compare builds by. Needs valgrind; runs the levels JOBS (default 4) at a time.
# Usage: tools/day-instructions.sh [path/to/salon]  (default: the release build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
salon="${1:-$root/build/release/salon}"
seed="${SEED:-1}"
jobs="${JOBS:-4}"
command -v valgrind >/dev/null || { echo "day-instructions: needs valgrind"; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
levels="$(grep -c '"scenes/Level' "$root/assets/build.json")"
count() {
  local level="$1"
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$salon" --headless --autoplay \
    --scene "$level" --seed "$seed" --data-dir "$out/data-$level" --log "$out/$level.log" \
    >/dev/null 2>"$out/$level.vg"
}
export -f count
export salon seed out
seq 1 "$levels" | xargs -P "$jobs" -I{} bash -c 'count {}'
printf '%-6s %10s %16s %14s\n' level "game s" instructions "per game s"
for level in $(seq 1 "$levels"); do
  game=$(tail -1 "$out/$level.log" | awk '{print $1}')
  instructions=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out/$level.vg")
  awk -v l="$level" -v g="$game" -v i="$instructions" \
    'BEGIN {printf "%-6s %10s %16d %14.1fM\n", l, g, i, i / g / 1e6}'
done
