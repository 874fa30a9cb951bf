#!/usr/bin/env bash
# The core layers and the tool must not depend on a window, SDL or GL: checked on the linked tool,
# on the symbols the core libraries need, and on the includes of the core sources.
# usage: no_window_libs.sh BIN_DIR SOURCE_DIR
set -euo pipefail
BIN=$1
SRC=$2
BUILD=$(dirname "$BIN")
fail() { echo "FAIL: $*" >&2; exit 1; }

if ldd "$BIN/unpark-tool" | grep -Ei 'libSDL2|libGL|libepoxy|libEGL|libX11|libwayland'; then
  fail "unpark-tool links a window library"
fi

found=0
for layer in engine framework tables level progress features services tools; do
  lib="$BUILD/libunpark_$layer.a"
  [ -f "$lib" ] || continue
  found=$((found + 1))
  syms=$(nm -u "$lib") || fail "nm cannot read $lib"
  if grep -E '\b(SDL_|Mix_|TTF_|gl[A-Z]|epoxy_)' <<<"$syms"; then
    fail "$lib needs SDL or GL symbols"
  fi
done
[ "$found" -ge 2 ] || fail "core libraries not found under $BUILD"

dirs=()
for d in engine framework tables board traffic progress features services tools; do
  [ -d "$SRC/$d" ] && dirs+=("$SRC/$d")
done
if grep -rEn --include='*.h' --include='*.cpp' '#\s*include\s*[<"](SDL|GL/|epoxy/)' "${dirs[@]}" \
     | grep -v "^$SRC/engine/backend/sdl/" | grep -v "^$SRC/tools/atlas/"; then
  fail "a core source includes a window header"
fi
echo "no window libraries in the core: ok"
