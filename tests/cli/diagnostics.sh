#!/usr/bin/env bash
# --diagnostics draws its readout over the top-left of the window's picture; headless it draws
# nothing and the run goes on as without it.
# usage: diagnostics.sh BIN_DIR SOURCE_DIR
set -euo pipefail
BIN=$1
SRC=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$BIN/unpark" --headless --diagnostics --data-dir "$WORK/h" --level 0_40 --frames 30 >/dev/null \
  || fail "headless with --diagnostics exited with $?"

if ! command -v xvfb-run >/dev/null 2>&1 || ! ldd "$BIN/unpark" | grep libSDL2 >/dev/null; then
  echo "diagnostics: headless ok (no window to draw in)"
  exit 0
fi
for mode in plain diag; do
  flag=""
  [ "$mode" = diag ] && flag="--diagnostics"
  xvfb-run -a -s "-screen 0 1024x1400x24" "$BIN/unpark" --data-dir "$WORK/$mode" $flag --level 0_40 \
    --screenshot "$WORK/$mode.png" --frames 20 --size 540x960 >/dev/null || fail "$mode: unpark exited with $?"
done
PYTHONPATH="$SRC/tests/cli/lib" python3 - "$WORK/plain.png" "$WORK/diag.png" <<'PY' || fail "picture check"
import sys
from pngread import read_png
w, h, plain = read_png(sys.argv[1])
_, _, diag = read_png(sys.argv[2])
def changed(x0, y0, x1, y1):
    return sum(plain[y][x * 4:x * 4 + 3] != diag[y][x * 4:x * 4 + 3] for y in range(y0, y1) for x in range(x0, x1))
top_left = changed(12, 12, 150, 120)
assert top_left > 2000, f'only {top_left} pixels of the readout corner changed'
print(f'diagnostics: readout drawn ({top_left} pixels)')
PY
echo "diagnostics: ok"
