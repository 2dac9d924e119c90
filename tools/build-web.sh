#!/usr/bin/env bash
# Builds the browser version of salon into build/web/: the whole site, ready to copy to any
# static host (index.html with the loader inside, salon.js/.wasm/.data, the navigation library, the
# manifest, its icons and the service worker that keeps every file for offline visits).
#   tools/build-web.sh          the size-optimised site (-Oz, link-time optimisation)
#   tools/build-web.sh --fast   a quicker build for the tests (-O1, no link-time
#                               optimisation) into build/web-fast/
# Missing Debian packages are installed first; the navigation library comes from npm
# (web/package-lock.json pins it) through npm ci.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source tools/deps.sh
salon_install_deps

mode=size
[ "${1:-}" = --fast ] && mode=fast
if [ "$mode" = fast ]; then
  site=build/web-fast
  cmake_dir=build/web-cmake-fast
  flags="-O1"
else
  site=build/web
  cmake_dir=build/web-cmake
  flags="-Oz -flto"
fi

# Emscripten keeps a cache of its system libraries; without root the packaged one is
# read-only. Optimised links run its JavaScript tools with Debian's node modules.
if [ ! -w /usr/share/emscripten/cache ] && [ -z "${EM_CACHE:-}" ]; then
  export EM_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/salon-emscripten"
fi
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# The navigation library, exactly as the lockfile pins it.
lock_stamp=web/node_modules/.salon-lock
if ! cmp -s web/package-lock.json "$lock_stamp" 2>/dev/null; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
  cp web/package-lock.json "$lock_stamp"
fi

# The assets as the page ships them: the test scenes left out, and the fonts cut down to
# the Latin-1 letters the game writes.
stage=build/web-assets
mkdir -p "$stage.new"
rm -rf "$stage.new"/*
cp -r assets/. "$stage.new/"
rm -rf "$stage.new/scenes/tests" "$stage.new/scenes/EngineTest.json" \
  "$stage.new/templates/PulseBox.json"
mkdir -p "$stage.new/fonts"
for face in Medium Bold; do
  /usr/bin/python3 -m fontTools.subset "/usr/share/fonts/truetype/quicksand/Quicksand-$face.ttf" \
    --unicodes="U+0020-007E,U+00A0-00FF" --layout-features='kern' --no-hinting \
    --output-file="$stage.new/fonts/Quicksand-$face.ttf"
done
# Only a change of content relinks the game.
if [ -d "$stage" ] && diff -rq "$stage" "$stage.new" -x .stamp >/dev/null 2>&1; then
  rm -rf "$stage.new"
else
  rm -rf "$stage"
  mv "$stage.new" "$stage"
  date +%s >"$stage/.stamp"
fi

echo "== web ($mode): build"
emcmake cmake -S . -B "$cmake_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="$flags -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS_RELEASE="$flags" \
  -DSALON_WEB_ASSETS="$root/$stage" -DSALON_WERROR="${SALON_WERROR:-OFF}" >/dev/null
cmake --build "$cmake_dir" --target salon

echo "== web ($mode): site in $site"
rm -rf "$site"
mkdir -p "$site/recast" "$site/icons" "$site/licenses"
cp "$cmake_dir"/salon.js "$cmake_dir"/salon.wasm "$cmake_dir"/salon.data "$site/"
# The loader goes inside the page, so that it runs without waiting for a file of its own.
awk '$0 == "<script src=\"loader.js\"></script>" {
       print "<script>"; while ((getline line < "web/loader.js") > 0) print line; print "</script>"; next
     } { print }' web/index.html >"$site/index.html"
grep -q 'window.Module' "$site/index.html" || { echo "build-web: the loader is not in the page"; exit 1; }
cp web/manifest.webmanifest "$site/"
cp web/icons/*.png "$site/icons/"
recast=web/node_modules/@recast-navigation/wasm
cp "$recast/dist/recast-navigation.wasm.js" "$recast/dist/recast-navigation.wasm.wasm" "$site/recast/"
cp "$recast/LICENSE" "$site/licenses/recast-navigation-wasm.txt"
cp /usr/share/doc/fonts-quicksand/copyright "$site/licenses/Quicksand.txt"
# The service worker lists every file of the site; its version changes with their content,
# so a new build replaces the old offline copy.
files="$(cd "$site" && find . -type f ! -name sw.js | sed 's|^\./||' | sort)"
version="$(cd "$site" && cat $files | sha256sum | cut -c1-16)"
{
  echo "const VERSION = '$version';"
  echo "const FILES = ["
  echo "  './',"
  sed "s|.*|  '&',|" <<<"$files"
  echo "];"
  cat web/sw.js
} >"$site/sw.js"
echo "web: $site ready ($(wc -l <<<"$files") files, version $version)"
