#!/usr/bin/env bash
# Builds the game and runs every test: the dev preset, then the address and undefined
# behaviour sanitizer preset. Missing Debian packages are installed first. Under CI
# (CI=true) warnings are errors. SALON_SKIP_ASAN=1 leaves the sanitizer run out.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source tools/deps.sh
salon_install_deps

werror=OFF
[ "${CI:-}" = true ] && werror=ON
jobs="$(nproc)"

presets=(dev)
[ "${SALON_SKIP_ASAN:-0}" = 1 ] || presets+=(asan)
for preset in "${presets[@]}"; do
  echo "== $preset: build"
  cmake --preset "$preset" -DSALON_WERROR="$werror" >/dev/null
  cmake --build --preset "$preset"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
done
