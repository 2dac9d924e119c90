#!/usr/bin/env bash
# The browser tests: builds the site the quick way (tools/build-web.sh --fast: -O1, no
# link-time optimisation) and runs web/test/*.mjs under node --test, with playwright-core
# driving Debian's chromium in a phone's shape (390 x 844, pixel ratio 2, touch).
# SALON_CHROMIUM names another chromium binary; none is ever downloaded.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
start=$SECONDS
tools/build-web.sh --fast
echo "== web: tests"
cd web
# The short files run beside the long day, which only waits on game time.
SALON_WEB_SITE="$root/build/web-fast" node --test --test-concurrency=4 test/
echo "== web: built and tested in $((SECONDS - start)) s"
