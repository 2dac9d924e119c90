#!/usr/bin/env bash
# The Debian packages the game needs to build, test and play, and salon_install_deps, which
# installs whichever are missing (through sudo when not root). Sourced by the other scripts.

SALON_PACKAGES=(
  build-essential cmake ninja-build clang-format clang-14 libclang-rt-14-dev
  libgtest-dev libbenchmark-dev nlohmann-json3-dev libglm-dev libstb-dev librecast-dev
  libglfw3-dev libtinygltf-dev libopenal-dev
  xvfb imagemagick fonts-quicksand
  emscripten nodejs python3-fonttools chromium
)

salon_install_deps() {
  local missing=() package
  for package in "${SALON_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$' ||
      missing+=("$package")
  done
  # Debian's nodejs leaves npm to a package of its own; other builds of node bring it along.
  command -v npm >/dev/null || missing+=(npm)
  [ "${#missing[@]}" -eq 0 ] && return 0
  local asRoot=()
  [ "$(id -u)" -eq 0 ] || asRoot=(sudo)
  echo "Installing ${missing[*]}"
  "${asRoot[@]}" apt-get update
  "${asRoot[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
}

# Run directly, it installs.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  salon_install_deps
fi
