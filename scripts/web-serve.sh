#!/usr/bin/env bash
# Serves the page on loopback and prints its address. The page's worker threads share memory, which a
# browser allows only to a page sent with the two cross-origin isolation headers; any static host that
# can add them serves the page.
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
