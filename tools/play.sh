#!/usr/bin/env bash
# Builds the game (release) and plays it. Arguments go to the game as they are, e.g.
#   tools/play.sh --headless --max-time 60 --log day.log
# Missing Debian packages are installed first.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/tools/deps.sh"
salon_install_deps
(
  cd "$root"
  cmake --preset release >/dev/null
  cmake --build --preset release
)
exec "$root/build/release/salon" "$@"
