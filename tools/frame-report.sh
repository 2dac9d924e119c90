#!/usr/bin/env bash
# Sums up a --frame-times file: the median, 95th percentile and maximum of each stage, in
# microseconds, and of the frame's logic (every stage but drawing) and its whole.
# Usage: tools/frame-report.sh FILE [FIRST_FRAME]
#   FIRST_FRAME  leave out the frames before it (default 2: the first frame wakes the scene)
set -euo pipefail
file="${1:?usage: tools/frame-report.sh FILE [FIRST_FRAME]}"
first="${2:-2}"
[ -s "$file" ] || { echo "frame-report: $file is empty"; exit 1; }
header="$(head -1 "$file")"
IFS=, read -r -a columns <<<"$header"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# One file per column (stages from the third column on), plus logic and total per frame.
awk -F, -v first="$first" -v dir="$tmp" 'NR == 1 { n = NF; for (i = 1; i <= NF; ++i) name[i] = $i; next }
  $1 < first { next }
  {
    logic = 0; total = 0
    for (i = 3; i <= n; ++i) {
      print $i > (dir "/" name[i]); total += $i
      if (name[i] != "draw") logic += $i
    }
    print logic > (dir "/logic"); print total > (dir "/total")
  }' "$file"
frames=$(wc -l <"$tmp/logic")
printf '%d frames (%s)\n' "$frames" "$file"
printf '%-12s %10s %10s %10s\n' stage "median" "p95" "max"
report() {
  sort -g "$tmp/$1" | awk -v name="$1" '{ v[NR] = $1 } END {
    p = int(NR * 0.95 + 0.5); if (p < 1) p = 1; if (p > NR) p = NR
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%-12s %10.1f %10.1f %10.1f\n", name, m, v[p], v[NR] }'
}
for column in "${columns[@]:2}"; do report "$column"; done
report logic
if grep -q draw <<<"$header"; then report total; fi
