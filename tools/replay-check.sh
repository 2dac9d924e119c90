#!/usr/bin/env bash
# Checks that a build still plays exactly as a baseline revision does: the bot plays every
# level for a few seeds (and all ten days in one run for the first seed), and each run's log
# must be the same, line for line and at the same game times and frames, and its snapshots
# (one every 10 s of game time) the same within 1e-4.
#
# The baseline revision is built once (release, under build/replay/tree) and its runs kept
# under build/replay/base-<commit>; later checks against it only replay the new build.
#
# Usage: tools/replay-check.sh [--base REV] [--seeds "1 2 3"] [path/to/salon]
#   --base   the revision to compare with (default: the merge base of HEAD and main)
#   --seeds  the seeds to play (default: 1 2 3)
#   salon    the build to check (default: build/release/salon)
# Exits 0 when every run matches, 1 when one differs (the first difference of each is shown).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

base=""
seeds="1 2 3"
salon="$root/build/release/salon"
while [ $# -gt 0 ]; do
  case "$1" in
    --base) base="$2"; shift 2 ;;
    --seeds) seeds="$2"; shift 2 ;;
    -h | --help) sed -n '2,16p' "$0"; exit 0 ;;
    *) salon="$1"; shift ;;
  esac
done
[ -n "$base" ] || base="$(git merge-base HEAD main)"
commit="$(git rev-parse --verify "$base^{commit}")"
[ -x "$salon" ] || { echo "replay-check: no build at $salon"; exit 1; }

work="$root/build/replay"
levels="$(grep -c '"scenes/Level' "$root/assets/build.json")"
snapshot_times="$(seq -s, 0 10 400)"
days_times="$(seq -s, 0 50 2000)"

# Plays every run with one build into a folder: L-S.log / L-S.jsonl per level and seed, and
# days-S.* for the ten days in a row.
record() {
  local binary="$1" out="$2" data level seed
  rm -rf "$out"
  mkdir -p "$out"
  data="$(mktemp -d)"
  for seed in $seeds; do
    for level in $(seq 1 "$levels"); do
      "$binary" --headless --autoplay --scene "$level" --seed "$seed" --data-dir "$data/$level-$seed" \
        --log "$out/$level-$seed.log" --snapshot "$out/$level-$seed.jsonl" \
        --snapshot-at "$snapshot_times" >/dev/null 2>&1 || echo "exit $?" >>"$out/$level-$seed.log"
    done
  done
  seed="${seeds%% *}"
  "$binary" --headless --autoplay --days "$levels" --scene 1 --seed "$seed" --data-dir "$data/days" \
    --log "$out/days-$seed.log" --snapshot "$out/days-$seed.jsonl" \
    --snapshot-at "$days_times" >/dev/null 2>&1 || echo "exit $?" >>"$out/days-$seed.log"
  rm -rf "$data"
}

baseline="$work/base-$commit"
if [ ! -f "$baseline/done" ] || [ "$(cat "$baseline/done")" != "$seeds" ]; then
  echo "== baseline: building $(git log -1 --format='%h %s' "$commit" | cut -c1-72)"
  tree="$work/tree"
  rm -rf "$tree"
  mkdir -p "$tree"
  git archive "$commit" | tar -x -C "$tree"
  cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSALON_TESTS=OFF \
    -DSALON_BENCH=OFF >/dev/null
  cmake --build "$tree/build" --target salon -j 8 >/dev/null
  echo "== baseline: playing"
  record "$tree/build/salon" "$baseline"
  echo "$seeds" >"$baseline/done"
fi

echo "== $salon: playing"
current="$work/current"
record "$salon" "$current"

python3 - "$baseline" "$current" <<'EOF'
import json, os, sys

base, current = sys.argv[1], sys.argv[2]
tolerance = 1e-4

def first_difference(a, b, where):
    """Where two snapshot values part, or None when they agree within the tolerance."""
    if isinstance(a, bool) or isinstance(b, bool):
        return None if a == b else where
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return None if abs(a - b) <= tolerance else where
    if type(a) is not type(b):
        return where
    if isinstance(a, dict):
        if list(a.keys()) != list(b.keys()):
            return where + " (keys)"
        for key in a:
            found = first_difference(a[key], b[key], where + "." + key)
            if found:
                return found
        return None
    if isinstance(a, list):
        if len(a) != len(b):
            return where + " (length %d, was %d)" % (len(b), len(a))
        for i, (x, y) in enumerate(zip(a, b)):
            label = x.get("path", i) if isinstance(x, dict) else i
            found = first_difference(x, y, "%s[%s]" % (where, label))
            if found:
                return found
        return None
    return None if a == b else where

runs = sorted(f[:-4] for f in os.listdir(base) if f.endswith(".log"))
failed = 0
for run in runs:
    problems = []
    with open(os.path.join(base, run + ".log")) as f:
        old = f.read().splitlines()
    try:
        with open(os.path.join(current, run + ".log")) as f:
            new = f.read().splitlines()
    except FileNotFoundError:
        new = []
    if old != new:
        at = next((i for i, (x, y) in enumerate(zip(old, new)) if x != y), min(len(old), len(new)))
        was = old[at] if at < len(old) else "(end)"
        now = new[at] if at < len(new) else "(end)"
        problems.append("log line %d: was '%s', now '%s'" % (at + 1, was, now))
    old_snaps = open(os.path.join(base, run + ".jsonl")).read().splitlines()
    try:
        new_snaps = open(os.path.join(current, run + ".jsonl")).read().splitlines()
    except FileNotFoundError:
        new_snaps = []
    if len(old_snaps) != len(new_snaps):
        problems.append("%d snapshots, was %d" % (len(new_snaps), len(old_snaps)))
    for x, y in zip(old_snaps, new_snaps):
        a, b = json.loads(x), json.loads(y)
        found = first_difference(a, b, "t=%s" % a.get("t"))
        if found:
            problems.append("snapshot differs at " + found)
            break
    if problems:
        failed += 1
        print("%-10s DIFFERS: %s" % (run, "; ".join(problems)))
print("replay-check: %d of %d runs match %s" % (len(runs) - failed, len(runs), os.path.basename(base)))
sys.exit(1 if failed else 0)
EOF
