#!/usr/bin/env bash
# Fails when a game or app source reaches, directly or through an engine header, a header that the
# engine does not hand out: an engine module's detail/ folder, or a third-party library other than GLM
# (the shared math type) and nlohmann json (the engine's JSON reader). Reads the compiler's dependency
# files beside the objects.
# Usage: check_layers.sh SOURCE_DIR SYSTEM_HEADER_LIST OBJECT...
set -euo pipefail
src_dir=$1
system_list=$2
shift 2

toolchain_re='^(/usr/include/c\+\+/|/usr/include/x86_64-linux-gnu/c\+\+/|/usr/lib/gcc/)'
exposed_re='^/usr/include/(glm|nlohmann)/'
status=0
for obj in "$@"; do
  dep="$obj.d"
  [ -f "$dep" ] || continue
  paths=$(sed -e 's/\\$//' -e '1s/^[^:]*://' "$dep" | tr -s ' ' '\n' | grep '^/' || true)
  source=$(head -1 <<<"$paths")
  headers=$(tail -n +2 <<<"$paths" | sort -u)
  detail=$(grep -E "^${src_dir}/engine/[^/]+/detail/" <<<"$headers" || true)
  external=$(grep -v "^${src_dir}/" <<<"$headers" | grep -Ev "$toolchain_re|$exposed_re" |
             grep -vxF -f "$system_list" || true)
  while read -r header; do
    [ -z "$header" ] && continue
    echo "layers: ${source#"$src_dir"/} reaches $header; include the engine's public headers only" >&2
    status=1
  done <<<"$detail
$external"
done
exit $status
