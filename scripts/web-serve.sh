#!/usr/bin/env bash
# Serves the page on loopback and prints its address; the page needs no special headers.
set -euo pipefail
dir="${1:-build-web}"
port="${PORT:-8080}"
echo "serve-web: http://127.0.0.1:$port/index.html"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$dir"
