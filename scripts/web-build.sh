#!/usr/bin/env bash
# Builds the page into build-web/: index.html, index.js, index.wasm, index.data.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/web-deps.sh
# Emscripten runs its JavaScript tools with the system node, which must find Debian's node modules.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
prefix="$(bash scripts/web-libs.sh | tail -n 1)"
build="${WEB_BUILD:-build-web}"
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSHADOWSTEP_WEB_PREFIX="$prefix" > /dev/null
cmake --build "$build" -j "${JOBS:-8}" --target shadowstep
echo "web: the page is in $build/index.html"
