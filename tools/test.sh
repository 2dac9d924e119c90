#!/usr/bin/env bash
# Builds the game and runs every test: the engine's include direction and the sources'
# formatting, the dev preset, then the sanitizer step (tools/sanitize.sh: the asan preset's
# tests and each fuzzer for a short while). Missing Debian packages are installed first.
# Under CI (CI=true) warnings are errors.
# SALON_ASAN=1 or 0 forces the sanitizer step on or off; by default it runs in CI and on
# machines of 4 cores or more (on a 2-core one it is the longest step).
# Then the browser version is built and tested in headless chromium (tools/test-web.sh);
# SALON_WEB=0 leaves that out.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source tools/deps.sh
salon_install_deps

tools/check-layers.sh
tools/check-format.sh

werror=OFF
[ "${CI:-}" = true ] && werror=ON
jobs="$(nproc)"

echo "== dev: build"
cmake --preset dev -DSALON_WERROR="$werror" >/dev/null
cmake --build --preset dev
echo "== dev: tests"
ctest --preset dev -j "$jobs"

asan="${SALON_ASAN:-auto}"
[ "$asan" = auto ] && { [ "$jobs" -ge 4 ] || [ "${CI:-}" = true ] && asan=1 || asan=0; }
if [ "$asan" = 1 ]; then
  tools/sanitize.sh
else
  echo "== asan: left out on this $jobs-core machine (SALON_ASAN=1 runs it)"
fi

if [ "${SALON_WEB:-1}" = 1 ]; then
  SALON_WERROR="$werror" tools/test-web.sh
else
  echo "== web: left out (SALON_WEB=0)"
fi
