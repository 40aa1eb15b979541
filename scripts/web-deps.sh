#!/usr/bin/env bash
# Installs what the browser build and its tests need: the compiler, the browser, ffmpeg (the video tests
# make their clips with it), and a source entry for the Debian archive this machine already uses, so that
# the libraries can be built from their sources.
set -euo pipefail

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

source_list=/etc/apt/sources.list.d/shadowstep-src.sources
if ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$'; then
  # The same archives and suites as the binary entries, as source entries.
  sed -n 's/^Types: deb$/Types: deb-src/p; /^\(URIs\|Suites\|Components\|Signed-By\):/p; /^$/p' \
    /etc/apt/sources.list.d/debian.sources | "${sudo_cmd[@]}" tee "$source_list" > /dev/null
  "${sudo_cmd[@]}" apt-get update -qq
fi

packages=(emscripten chromium dpkg-dev tcl fonts-dejavu-core libglm-dev nlohmann-json3-dev
          libgl-dev ffmpeg)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
