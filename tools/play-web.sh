#!/usr/bin/env bash
# Builds the browser version (tools/build-web.sh) and serves it at http://127.0.0.1:PORT/
# (8080 unless --port P says otherwise) until Ctrl-C. Open that address in a browser, or
# from a phone on the same machine's network through a forwarded port. Query parameters
# mirror the command line: ?scene=N&seed=S&autoplay=1&days=K&debug=1.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="${2:?--port needs a number}"; shift 2 ;;
    --port=*) port="${1#--port=}"; shift ;;
    *) echo "play-web: unknown argument $1 (usage: tools/play-web.sh [--port P])" >&2; exit 2 ;;
  esac
done
[[ "$port" =~ ^[0-9]+$ ]] || { echo "play-web: --port takes a number" >&2; exit 2; }
tools/build-web.sh
echo "salon: http://127.0.0.1:$port/"
exec node web/tools/serve.mjs build/web "$port"
