#!/usr/bin/env bash
# Checks that every C++ source and header is as clang-format (the repository's .clang-format)
# writes it; names the files that are not. `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
command -v clang-format >/dev/null || { echo "check-format: clang-format not found"; exit 1; }
# clang-format fails on the files it would change: that is the answer, not an error here.
bad="$({ git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror 2>&1 || true; } |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/\1/p' | sort -u)"
if [ -n "$bad" ]; then
  echo "check-format: not as clang-format writes them (clang-format -i mends them):"
  sed 's/^/  /' <<<"$bad"
  exit 1
fi
echo "check-format: every source is formatted"
