#!/usr/bin/env bash
# Builds the fuzzers in the sanitizer tree (the asan preset: clang with the address and
# undefined behaviour sanitizers) and runs each for SECONDS (default 30) from seed corpora
# made of the shipped assets. Exits non-zero when any fuzzer finds a crash, a hang, a leak or
# undefined behaviour; the input that found it is kept in build/asan/fuzz/NAME/findings/.
#   tools/fuzz.sh [SECONDS]
#   FUZZ_ONLY="scene_loader font_loader"  runs only these
#   FUZZ_JOBS=2                           runs two fuzzers at a time
#   FUZZ_NO_BUILD=1                       uses the fuzzers already built
# What each fuzzer found new stays in build/asan/fuzz/NAME/corpus and seeds the next run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source tools/deps.sh
salon_install_deps
seconds="${1:-30}"
fuzzers=(${FUZZ_ONLY:-scene_loader save_reader input_script short_play font_loader gltf_loader
  json_reader})
jobs="${FUZZ_JOBS:-1}"
bin="$root/build/asan"
work="$bin/fuzz"

if [ "${FUZZ_NO_BUILD:-}" != 1 ]; then
  cmake --preset asan -DSALON_WERROR="$([ "${CI:-}" = true ] && echo ON || echo OFF)" >/dev/null
  cmake --build --preset asan --target "${fuzzers[@]/#/fuzz_}"
fi

# Seeds: the shipped scenes, templates and models, the fonts the game looks for, and the
# small saves and input scripts in fuzz/seeds.
seed() {
  local name="$1"
  shift
  mkdir -p "$work/$name/seeds" "$work/$name/corpus" "$work/$name/findings"
  for file in "$@"; do [ -f "$file" ] && cp -f "$file" "$work/$name/seeds/"; done
  return 0
}
seed scene_loader assets/scenes/*.json assets/templates/*.json
seed short_play assets/scenes/Level01.json assets/scenes/Level05.json assets/scenes/Splash.json \
  assets/scenes/EngineTest.json
seed save_reader fuzz/seeds/save_reader/*
seed input_script fuzz/seeds/input_script/*
seed font_loader /usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf
seed gltf_loader fuzz/seeds/gltf_loader/* tests/platform/render/models/*.gltf
seed json_reader assets/scenes/Level01.json assets/templates/*.json assets/sounds/music.json

run() {
  local name="$1"
  local log="$work/$name/log.txt"
  # Leaks count as findings; a run of one input beyond 20 s counts as a hang.
  if ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$bin/fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
    -max_len=262144 -print_final_stats=1 -artifact_prefix="$work/$name/findings/" \
    "$work/$name/corpus" "$work/$name/seeds" >"$log" 2>&1; then
    echo "fuzz $name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') executions in ${seconds} s, no finding"
  else
    echo "fuzz $name: FOUND A PROBLEM (log: $log; input: $work/$name/findings/)"
    grep -E "ERROR|runtime error|SUMMARY|Test unit written" "$log" | head -8
    return 1
  fi
}

status=0
pids=()
names=()
for name in "${fuzzers[@]}"; do
  run "$name" &
  pids+=($!)
  names+=("$name")
  if [ "${#pids[@]}" -ge "$jobs" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
[ "$status" = 0 ] && echo "fuzz: ${#fuzzers[@]} fuzzers, no finding" || echo "fuzz: findings above"
exit "$status"
