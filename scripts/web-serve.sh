#!/usr/bin/env bash
# Serves the page on loopback and prints its address. The page needs no special headers: any static
# host serves it.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build-web}"
port="${PORT:-8080}"
exec python3 -c '
import sys
sys.path.insert(0, "tests/web")
from browser import PageServer
server = PageServer(sys.argv[1], port=int(sys.argv[2]))
print("serve-web: " + server.url + "index.html", flush=True)
server.serve_until_interrupted()
' "$dir" "$port"
