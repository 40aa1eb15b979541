#!/usr/bin/env bash
# Fails when a source reaches, directly or through other headers, a header its layer must not see:
# - game and app code: an engine module's detail/ folder, or a third-party library other than GLM (the
#   shared math type) and nlohmann json (the engine's JSON reader);
# - game code: a game folder above its own in the order below (the order DESIGN.md gives), so the
#   folders form no cycle;
# - engine code: any game or app header.
# Reads the compiler's dependency files beside the objects.
# Usage: check_layers.sh SOURCE_DIR SYSTEM_HEADER_LIST OBJECT...
set -euo pipefail
src_dir=$1
system_list=$2
shift 2

# Lowest first: a folder may include its own headers and those of folders before it.
game_order=(state shell level flow guards player tutorial ads home scenes)

toolchain_re='^(/usr/include/c\+\+/|/usr/include/x86_64-linux-gnu/c\+\+/|/usr/lib/gcc/)'
exposed_re='^/usr/include/(glm|nlohmann)/'

rank_of() {
  local i
  for i in "${!game_order[@]}"; do
    if [ "${game_order[$i]}" = "$1" ]; then
      echo "$i"
      return
    fi
  done
  echo "layers: game/$1 is in no place of the game folder order; add it to cmake/check_layers.sh" >&2
  echo 99
}

# The game headers among $2 that sit in a folder above game folder $1.
game_headers_above() {
  local own rank header folder
  own=$(rank_of "$1")
  while read -r header; do
    [ -z "$header" ] && continue
    folder=${header#"$src_dir"/game/}
    folder=${folder%%/*}
    rank=$(rank_of "$folder")
    [ "$rank" -gt "$own" ] && echo "$header"
  done < <(grep -E "^${src_dir}/game/[^/]+/" <<<"$2" || true)
}

report() {
  local header
  while read -r header; do
    [ -z "$header" ] && continue
    echo "layers: ${source#"$src_dir"/} reaches $header; $1" >&2
    status=1
  done <<<"$2"
}

status=0
for obj in "$@"; do
  dep="$obj.d"
  [ -f "$dep" ] || continue
  paths=$(sed -e 's/\\$//' -e '1s/^[^:]*://' "$dep" | tr -s ' ' '\n' | grep '^/' || true)
  source=$(head -1 <<<"$paths")
  headers=$(tail -n +2 <<<"$paths" | sort -u)
  case "${source#"$src_dir"/}" in
    engine/*)
      report "the engine knows nothing of the game" "$(grep -E "^${src_dir}/(game|app)/" <<<"$headers" || true)"
      continue
      ;;
    game/*)
      folder=${source#"$src_dir"/game/}
      report "game folders include only folders below their own (order: ${game_order[*]})" \
        "$(game_headers_above "${folder%%/*}" "$headers")"
      ;;
  esac
  detail=$(grep -E "^${src_dir}/engine/[^/]+/detail/" <<<"$headers" || true)
  external=$(grep -v "^${src_dir}/" <<<"$headers" | grep -Ev "$toolchain_re|$exposed_re" |
             grep -vxF -f "$system_list" || true)
  report "include the engine's public headers only" "$detail
$external"
done
exit $status
