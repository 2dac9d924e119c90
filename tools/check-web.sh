#!/usr/bin/env bash
# Checks that every engine and game source compiles for the browser: each file once with
# Emscripten's em++ (its older libc++ is what catches library features the desktop
# compilers let through). Compile only; nothing is linked.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

# Native-only folders (the desktop host, the Recast navigation backend), as
# src/platform/layers.txt lists them.
native_folders="$(sed -n 's/^native:[[:space:]]*//p' src/platform/layers.txt)"
SKIP_FOLDERS="^src/platform/($(tr -s ' ' '|' <<<"$native_folders"))/"

command -v em++ >/dev/null || { echo "check-web: em++ not found (Debian package emscripten)"; exit 1; }

# Only the libraries the sources use, not the whole of /usr/include.
includes="$(mktemp -d)"
trap 'rm -rf "$includes"' EXIT
for dir in nlohmann glm stb; do
  [ -d "/usr/include/$dir" ] && ln -s "/usr/include/$dir" "$includes/$dir"
done
[ -d /usr/include/stb ] && for header in /usr/include/stb/*.h; do ln -s "$header" "$includes/"; done
[ -f /usr/include/tiny_gltf.h ] && ln -s /usr/include/tiny_gltf.h "$includes/tiny_gltf.h"

# Emscripten keeps a cache of its system headers; without root the packaged one is read-only.
if [ ! -w /usr/share/emscripten/cache ] && [ -z "${EM_CACHE:-}" ]; then
  export EM_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/salon-emscripten"
fi
# Builds the cache once, so that the parallel compiles below do not race to make it.
echo 'int main() { return 0; }' | em++ -x c++ -std=c++20 -fsyntax-only - 2>/dev/null || true

sources=()
skipped=()
while IFS= read -r file; do
  if [[ "$file" =~ $SKIP_FOLDERS ]]; then
    skipped+=("$file")
  else
    sources+=("$file")
  fi
done < <(find src -name '*.cpp' | sort)

echo "check-web: em++ $(em++ --version | grep -oE '[0-9]+\.[0-9]+\.[0-9]+' | head -1), ${#sources[@]} sources" \
  "(${#skipped[@]} desktop-only skipped: ${skipped[*]:-none})"
failed="$(mktemp)"
printf '%s\n' "${sources[@]}" |
  xargs -P "$(nproc)" -I{} sh -c '
    out=$(em++ -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic \
      -Wno-deprecated-experimental-coroutine -isystem "$1" -Isrc "$2" 2>&1) || {
        printf "%s\n" "$2" >>"$3"
      }
    [ -z "$out" ] || printf "== %s\n%s\n" "$2" "$out"
  ' sh "$includes" {} "$failed"
if [ -s "$failed" ]; then
  echo "check-web: $(wc -l <"$failed") of ${#sources[@]} sources do not compile with em++:"
  sed 's/^/  /' "$failed"
  rm -f "$failed"
  exit 1
fi
rm -f "$failed"
echo "check-web: all ${#sources[@]} sources compile with em++"
