#!/usr/bin/env bash
# Prints the gzip size (level 9, as a static host would send it) of every file of the
# browser site and the total, building the size-optimised site first unless --no-build.
# The budget is 1 MB gzip all in; each file must stay under it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
[ "${1:-}" = --no-build ] || tools/build-web.sh >/dev/null
site=build/web
[ -f "$site/index.html" ] || { echo "web-size: no site in $site (run tools/build-web.sh)"; exit 1; }
total=0 raw_total=0
printf '%-40s %10s %10s\n' file bytes gzip
while IFS= read -r file; do
  raw=$(stat -c %s "$site/$file")
  zipped=$(gzip -9 -c "$site/$file" | wc -c)
  total=$((total + zipped))
  raw_total=$((raw_total + raw))
  printf '%-40s %10d %10d\n' "$file" "$raw" "$zipped"
done < <(cd "$site" && find . -type f | sed 's|^\./||' | sort)
printf '%-40s %10d %10d\n' total "$raw_total" "$total"
limit=$((1024 * 1024))
[ "$total" -le "$limit" ] || { echo "web-size: over the 1 MB budget"; exit 1; }
