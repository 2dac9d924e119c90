#!/usr/bin/env bash
# The sanitizer step: builds the asan preset (clang, address and undefined behaviour
# sanitizers, the fuzzers in the same tree), runs every test in it, then each fuzzer for
# SALON_FUZZ_SECONDS (30 by default). Under CI (CI=true) warnings are errors. Exits non-zero
# on a failing test or any fuzzer finding.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source tools/deps.sh
salon_install_deps
werror=OFF
[ "${CI:-}" = true ] && werror=ON
jobs="$(nproc)"
start=$SECONDS

echo "== asan: build"
cmake --preset asan -DSALON_WERROR="$werror" >/dev/null
cmake --build --preset asan
echo "== asan: tests"
# The GL driver (Mesa) keeps allocations of its own past exit, which LeakSanitizer reports;
# the drawing tests run with leak checks off, everything else with them on.
gl_tests='RenderSceneTest|GlTest|ShaderTest|HeadlessRenderTest'
ASAN_OPTIONS=detect_leaks=0 ctest --preset asan -j "$jobs" -R "$gl_tests"
ctest --preset asan -j "$jobs" -E "$gl_tests"
echo "== asan: fuzzers, ${SALON_FUZZ_SECONDS:-30} s each"
# Each fuzzer is one process on one core: as many at once as there are cores (up to four).
FUZZ_JOBS="${FUZZ_JOBS:-$((jobs < 4 ? jobs : 4))}" FUZZ_NO_BUILD=1 tools/fuzz.sh "${SALON_FUZZ_SECONDS:-30}"
echo "== asan: done in $((SECONDS - start)) s"
