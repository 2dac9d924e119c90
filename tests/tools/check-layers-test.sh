#!/usr/bin/env bash
# tools/check-layers.sh on a small tree: the clean tree passes, and each include against the
# layer direction is named by file and line.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/src/platform/{base,scene,physics,ui,render} "$tree"/src/core
cp "$root/src/platform/layers.txt" "$tree/src/platform/"
printf '#pragma once\n' >"$tree/src/platform/base/Math.h"
printf '#pragma once\n#include "platform/base/Math.h"\n' >"$tree/src/platform/scene/World.h"
printf '#pragma once\n#include "platform/scene/World.h"\n' >"$tree/src/platform/physics/Collider.h"
printf '#pragma once\n#include "platform/scene/World.h"\n' >"$tree/src/platform/ui/Canvas.h"
printf '#include "platform/ui/Canvas.h"\n#include "platform/physics/Collider.h"\n' >"$tree/src/core/Hud.cpp"

fail() { echo "check-layers-test: $1"; exit 1; }
out="$("$root/tools/check-layers.sh" "$tree")" || fail "the clean tree fails: $out"

printf '#include "platform/base/Math.h"\n#include "platform/ui/Canvas.h"\n' >>"$tree/src/platform/physics/Collider.h"
printf '#include "core/Hud.h"\n' >>"$tree/src/platform/base/Math.h"
printf '#include <GL/gl.h>\n' >>"$tree/src/core/Hud.cpp"
if out="$("$root/tools/check-layers.sh" "$tree")"; then fail "a broken tree passes"; fi
for expected in \
  'src/platform/physics/Collider.h:4: layer physics includes "platform/ui/Canvas.h" of layer ui' \
  'src/platform/base/Math.h:2: layer base includes the game header "core/Hud.h"' \
  'src/core/Hud.cpp:3: game code includes a library behind the engine'; do
  grep -qF "$expected" <<<"$out" || fail "missing: $expected
in:
$out"
done
echo "check-layers-test: passed"
