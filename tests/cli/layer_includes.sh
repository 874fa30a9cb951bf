#!/usr/bin/env bash
# Lower layers never include higher ones: every #include "folder/..." in a layer's sources must name
# the layer itself or one below it.
# usage: layer_includes.sh BIN_DIR SOURCE_DIR
set -euo pipefail
SRC=$2

# layer: the folders it may include (itself first)
declare -A ALLOWED=(
  [engine]="engine"
  [framework]="framework engine"
  [tables]="tables framework engine"
  [board]="board traffic tables framework engine"
  [traffic]="traffic board tables framework engine"
  [tools]="tools board traffic tables framework engine"
  [progress]="progress board traffic tables framework engine"
  [features]="features progress board traffic tables framework engine"
  [services]="services progress board traffic tables framework engine"
)

bad=0
for layer in "${!ALLOWED[@]}"; do
  [ -d "$SRC/$layer" ] || continue
  allowed=" ${ALLOWED[$layer]} "
  while IFS=: read -r file line text; do
    top=$(sed -E 's/.*#\s*include\s*"([a-z_]+)\/.*/\1/' <<<"$text")
    # Folders that are no layer of ours (the generated build info) are not checked.
    [ -d "$SRC/$top" ] || continue
    if [[ "$allowed" != *" $top "* ]]; then
      echo "FAIL: ${file#$SRC/}:$line includes $top/, a layer above $layer" >&2
      bad=1
    fi
  done < <(grep -rEn --include='*.h' --include='*.cpp' '#\s*include\s*"[a-z_]+/' "$SRC/$layer" || true)
done
[ "$bad" -eq 0 ] || exit 1
echo "layer includes: ok"
