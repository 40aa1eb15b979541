#!/usr/bin/env bash
# The page's figures for make bench, measured in headless Chromium; needs the page (make web, or WEB_BUILD).
set -euo pipefail
cd "$(dirname "$0")/.."
native="${1:-build/app/shadowstep}"
web="${WEB_BUILD:-build-web}"
echo "== web figures"
if [ ! -f "$web/index.html" ]; then
  echo "web: no page in $web/; run make web first for its four figures"
  exit 0
fi
python3 bench/web_bench.py "$web" "$native"
