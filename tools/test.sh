#!/usr/bin/env bash
# Builds the game and runs every test: the engine's include direction, the dev preset, then
# the address and undefined behaviour sanitizer preset. Missing Debian packages are installed first. Under CI
# (CI=true) warnings are errors.
# SALON_ASAN=1 or 0 forces the sanitizer run on or off; by default it runs on machines of
# 4 cores or more, since a second full build would take a 2-core machine past CI's time.
# Then the browser version is built and tested in headless chromium (tools/test-web.sh);
# SALON_WEB=0 leaves that out.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source tools/deps.sh
salon_install_deps

tools/check-layers.sh

werror=OFF
[ "${CI:-}" = true ] && werror=ON
jobs="$(nproc)"

presets=(dev)
asan="${SALON_ASAN:-auto}"
[ "$asan" = auto ] && { [ "$jobs" -ge 4 ] && asan=1 || asan=0; }
if [ "$asan" = 1 ]; then
  presets+=(asan)
else
  echo "== asan: left out on this $jobs-core machine (SALON_ASAN=1 runs it)"
fi
for preset in "${presets[@]}"; do
  echo "== $preset: build"
  cmake --preset "$preset" -DSALON_WERROR="$werror" >/dev/null
  cmake --build --preset "$preset"
  echo "== $preset: tests"
  if [ "$preset" = asan ]; then
    # The GL driver (Mesa) keeps allocations of its own past exit, which LeakSanitizer
    # reports; the drawing tests run with leak checks off, everything else with them on.
    gl_tests='RenderSceneTest|GlTest|ShaderTest|HeadlessRenderTest'
    ASAN_OPTIONS=detect_leaks=0 ctest --preset "$preset" -j "$jobs" -R "$gl_tests"
    ctest --preset "$preset" -j "$jobs" -E "$gl_tests"
  else
    ctest --preset "$preset" -j "$jobs"
  fi
done

if [ "${SALON_WEB:-1}" = 1 ]; then
  SALON_WERROR="$werror" tools/test-web.sh
else
  echo "== web: left out (SALON_WEB=0)"
fi
