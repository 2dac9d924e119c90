#!/usr/bin/env bash
# Checks the engine's include direction: a file of src/platform may include only headers of
# its own layer and of the layers below it, as src/platform/layers.txt lists them, and never
# a game header; game code reaches the libraries behind the engine (GL, GLFW, EGL, OpenAL,
# Recast/Detour) only through the engine's headers.
# Prints one line per offending include, as FILE:LINE: what, and exits 1 if there is any.
# Usage: tools/check-layers.sh [ROOT] (the source tree, by default this checkout).
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"
layers_file=src/platform/layers.txt
[ -f "$layers_file" ] || { echo "check-layers: $root/$layers_file is missing"; exit 1; }

declare -A uses=()
layers=()
while read -r name rest; do
  case "$name" in "" | \#* | *:) continue ;; esac
  layers+=("$name")
  uses[$name]="$rest"
done <"$layers_file"

# Every layer a layer may include: itself and, through the ones it names, everything below.
declare -A allowed=()
closure() {
  local layer="$1" below
  [ -n "${allowed[$layer]+set}" ] && return
  allowed[$layer]="$layer"
  for below in ${uses[$layer]}; do
    [ -n "${uses[$below]+set}" ] || { echo "check-layers: $layers_file: $layer uses $below, which is not a layer"; exit 1; }
    closure "$below"
    allowed[$layer]+=" ${allowed[$below]}"
  done
}
for layer in "${layers[@]}"; do closure "$layer"; done

# The layer of a path under src/platform: the longest layer folder that holds it.
layer_of() {
  local path="$1" best="" layer
  for layer in "${layers[@]}"; do
    if [[ "$path" == "$layer"/* && ${#layer} -gt ${#best} ]]; then best="$layer"; fi
  done
  printf '%s' "$best"
}

game_folders="$(find src -mindepth 1 -maxdepth 1 -type d ! -name platform -printf '%f\n' | sort | paste -sd'|')"
problems=0
report() {
  echo "$1"
  problems=$((problems + 1))
}

while IFS= read -r file; do
  rel="${file#src/platform/}"
  own="$(layer_of "$rel")"
  if [ -z "$own" ]; then
    report "$file: not in any layer of $layers_file"
    continue
  fi
  while IFS=: read -r line text; do
    [[ "$text" =~ \"([^\"]*)\" ]] || continue
    header="${BASH_REMATCH[1]}"
    if [[ "$header" == platform/* ]]; then
      target="$(layer_of "${header#platform/}")"
      if [ -z "$target" ]; then
        report "$file:$line: includes \"$header\", which is in no layer"
      elif [[ " ${allowed[$own]} " != *" $target "* ]]; then
        report "$file:$line: layer $own includes \"$header\" of layer $target, which is not below it"
      fi
    elif [ -n "$game_folders" ] && [[ "$header" =~ ^($game_folders)/ ]]; then
      report "$file:$line: layer $own includes the game header \"$header\""
    fi
  done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find src/platform -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

# Game code, the bot and the program use the engine's headers, not the libraries behind it.
library='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](GL/|GLES3/|GLFW/|EGL/|AL/|emscripten|Recast|Detour|recastnavigation/)'
while IFS=: read -r file line text; do
  report "$file:$line: game code includes a library behind the engine:${text#*include}"
done < <(find src -path src/platform -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print | sort |
  xargs -r grep -n -E "$library" /dev/null || true)

if [ "$problems" -gt 0 ]; then
  echo "check-layers: $problems include(s) against the layer direction ($layers_file)"
  exit 1
fi
echo "check-layers: every include of src keeps the layer direction"
