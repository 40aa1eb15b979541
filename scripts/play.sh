#!/usr/bin/env bash
# Starts the game: in a window when there is a display, otherwise the autoplay bot headless.
set -euo pipefail
binary="$1"
shift || true
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$binary" "$@"
fi
echo "No display found: the autoplay bot plays headless for an hour of game time."
exec "$binary" --headless --autoplay "$@"
